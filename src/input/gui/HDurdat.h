#pragma once

// The pipe diameter pick lists: small modal windows listing the catalogue's
// standard pipe diameters (DURDAT, by ascending upper range limit) with
// their millimetres (column 0) and inch designation (column 1).
//
//   TFHelpDurdat         the pipe diameter frame, normal mode: all diameters for a
//                        static or cold support, above 30 mm for a dynamic one
//   TFHelpDurdatCold     the frame in cold mode: the same, narrowed by the radio
//                        group (all, or those marked for type 40, 54, 56/57, 58),
//                        its first choice taken from the configuration's letters
//   TFHelpDurdat8        the single part selection: all diameters, heading above
//   TFHelpDurdat100      the input form: as TFHelpDurdat, heading above
//   TFHelpDurdat100Cold  the input form, cold: all diameters until the radio
//                        group is clicked
//
// Every list reads its own view of the catalogue table held in memory: no
// list sets a filter that a reader or a later list sees. Make them with
// CreateForm<T>(owner) (the creation fills them); the grid counts rows the
// old way: row 0 is the heading row (empty under a separate heading grid),
// data rows start at 1.

#include "common/gui/TemplateFormMultiLang.h"
#include "input/gui/ufrmValueEdits.h"

#include <memory>
#include <vector>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;

class TFHelpDurdat : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    /// Creates a list of type T and fills it.
    template <typename T>
    static std::unique_ptr<T> CreateForm(QWidget *owner)
    {
        std::unique_ptr<T> form(new T(owner));
        form->FormCreate();
        return form;
    }

    /// Fills the grid with the rows the list's filter lets through.
    void SGFILL();
    /// Widens the columns (and the list) to their longest text.
    void WidenColumnsToTexts();
    /// The selected grid row (0: none) and a cell, counted as the grid is.
    int Row() const;
    QString Cells(int column, int row) const;
    /// Data rows shown.
    int DataRowCount() const;

    QTableWidget *SG = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

protected:
    explicit TFHelpDurdat(QWidget *owner);
    /// Heading, InitSelection, fill.
    virtual void FormCreate();

    /// Which rows the list shows: all, or only those above 30 mm, or only
    /// those marked in a type column.
    struct TDiameterFilter
    {
        bool Above30 = false;
        QString TypeColumn; ///< "TYP40" ...; empty: none
    };
    /// Static or cold support: all diameters; else above 30 mm.
    virtual void ApplyDiameterFilter(TDiameterFilter &filter);
    virtual void InitSelection() {}
    /// Headings in grid row 0 ("mm", "inch"); false: a separate heading grid.
    virtual bool HeadingInGrid() const { return true; }

    void keyPressEvent(QKeyEvent *event) override;

private:
    void Choose();
};

class TFHelpDurdatCold : public TFHelpDurdat
{
    Q_OBJECT
public:
    QGroupBox *RadioGroup1 = nullptr;
    /// The chosen item: 0 all, 1 type 40, 2 type 54, 3 type 56/57, 4 type 58.
    int ItemIndex() const;
    void SetItemIndex(int item);

protected:
    friend class TFHelpDurdat;
    explicit TFHelpDurdatCold(QWidget *owner);
    void ApplyDiameterFilter(TDiameterFilter &filter) override;
    /// The first choice from the configuration's letters.
    void InitSelection() override;

    QButtonGroup *fItems = nullptr;
};

/// The lists with a heading grid above their own grid and an OK button that
/// only closes: shown for looking, not for taking a value.
class TFHelpDurdat8 : public TFHelpDurdat
{
    Q_OBJECT
public:
    QTableWidget *SGTop = nullptr;

protected:
    friend class TFHelpDurdat;
    explicit TFHelpDurdat8(QWidget *owner, int columnWidth = 50, int width = 130);
    void ApplyDiameterFilter(TDiameterFilter &filter) override;
    bool HeadingInGrid() const override { return false; }
    void keyPressEvent(QKeyEvent *event) override;
};

class TFHelpDurdat100 : public TFHelpDurdat8
{
    Q_OBJECT
protected:
    friend class TFHelpDurdat;
    explicit TFHelpDurdat100(QWidget *owner);
    /// As TFHelpDurdat: static or cold support all, else above 30 mm.
    void ApplyDiameterFilter(TDiameterFilter &filter) override;
    void resizeEvent(QResizeEvent *event) override;
};

class TFHelpDurdat100Cold : public TFHelpDurdat8
{
    Q_OBJECT
public:
    QGroupBox *RadioGroup1 = nullptr;
    QWidget *MasterForm = nullptr;
    int ItemIndex() const;
    /// Choosing an item filters by it and fills the list again.
    void SetItemIndex(int item);

protected:
    friend class TFHelpDurdat;
    explicit TFHelpDurdat100Cold(QWidget *owner);
    void ApplyDiameterFilter(TDiameterFilter &filter) override;

    QButtonGroup *fItems = nullptr;
    int fChosen = -1; ///< no click yet: all diameters
};

/// The pick list of the pipe diameter frame: the normal or the cold list,
/// placed over `activeForm` (centred, its top and height), shown modally;
/// the chosen row's cells.
TPickedDiameter RunPipeDiameterPickList(QWidget *activeForm, bool cold);
