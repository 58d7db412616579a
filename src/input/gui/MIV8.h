#pragma once

// The catalogue window "Catalog": single catalogue parts chosen by their
// part number (static, dynamic and cold parts) and kept with a hanger mark
// and a quantity in the current project's parts list (table MIV8), which
// the window shows, sorts and empties. (The selection by property, the
// print and the export are still to come.)

#include "common/gui/TravikFormTemplate.h"
#include "input/uMIV8List.h"

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

class TFMIV8 : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIV8(QWidget *owner = nullptr);
    ~TFMIV8() override;

    // ---- controls (names as the window's)
    QToolButton *BitBtn1 = nullptr;   ///< "Return to main menu"
    QTabWidget *pcCatalogPart = nullptr;
    QWidget *tsSelectionByPartNo = nullptr;
    // page 2
    QWidget *RadioGroup1 = nullptr; ///< "Stress condition (dyn.\stat.)"
    QButtonGroup *RadioGroup1Buttons = nullptr;
    QTableWidget *DBGrid1 = nullptr; ///< the part-number list
    QComboBox *ComboBox1 = nullptr;  ///< group starts
    QLineEdit *TXT_NAME = nullptr;
    QLineEdit *edDBwidth = nullptr;
    QLineEdit *edDBweight = nullptr;
    QLabel *lbDBwidth = nullptr;
    QLabel *lbDBweight = nullptr;
    QPushButton *btnAddPartByPartNo = nullptr;
    QLineEdit *Edit1 = nullptr;      ///< hanger mark
    QSpinBox *SpinEdit1 = nullptr;   ///< quantity
    // the list
    QTableWidget *DBGrid2 = nullptr;
    QPushButton *DBCLR = nullptr;
    QPushButton *DRUCK = nullptr;
    QPushButton *STARTEXCEL = nullptr;
    QPushButton *N6AUF = nullptr;
    QPushButton *N6ab = nullptr;
    QPushButton *UPOSAUF = nullptr;
    QPushButton *UPOSAB = nullptr;
    QPushButton *UNSORT = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // ---- operations
    void FormActivate();
    /// Page 2: the kind chosen (0 static, 1 dynamic, 2 bearings and saddles).
    void RadioGroup1Click();
    void ComboBox1Change();
    void DBGrid1CellClick();
    void UpdateDBviewFields();
    /// Save by part number of the list's current row.
    void Button1Click();
    void DBCLRClick();
    void SetListOrder(const QString &order);
    void UpdateOutputButtons();

    /// The list's rows as they are shown (for the print and the export).
    int ListRowCount() const;
    /// The group starts of a kind, ascending six-digit texts.
    static QStringList GroupStarts(zapra::input::TCataloguePartKind kind);
    zapra::input::TCataloguePartKind Kind() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct TListRow
    {
        int number = 0;       ///< STA_NRN of the list
        QString partNumber;   ///< STA_L_NR
        QString partNumberK;  ///< STA_L_NR_K
    };
    void FillPartNumberList();
    void ReadListOrder();
    QWidget *BuildPage2();
    QWidget *BuildListPanel();

    std::vector<TListRow> fParts;
    QString fGroupFilter;
    QString fListOrder;
    bool fSavedRsrlOhne = false;
};

inline TFMIV8 *FMIV8 = nullptr;
