#pragma once

// The options dialog: the current user's design specifications, selection
// settings, additional services and prices, print options and system
// settings. The dialog edits a copy of the user's FIRDAT row held in memory;
// only Save writes the database (FIRDAT and the current project's defaults,
// in two transactions committed together). Closing without saving discards
// the changes. A password can lock saving.

#include "common/gui/TravikFormTemplate.h"
#include "data/catalogue/Check_HD_Set.h"

#include <QColor>
#include <QHash>
#include <QVariantMap>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

class TFMIVO : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIVO(QWidget *owner = nullptr);

    /// True after creation; False hides the pricing items (callers that
    /// open a restricted variant set it before showing).
    bool IsGlobal = true;
    /// Hides (or shows again) the tab of the first page, "Project data";
    /// callers of the restricted variant hide it before showing.
    void SetFirstPageVisible(bool visible);

    QTabWidget *PageControl1;
    QToolButton *Speichern;
    QToolButton *GOODBYE;
    QCheckBox *PasswordChk;
    QPushButton *PresetVGB;
    QPushButton *PresetASME;
    QPushButton *PresetEN;
    QPushButton *PresetNoReserves;
    QCheckBox *ASMEB311;
    QCheckBox *UniqueHangerMark;
    QComboBox *RodLength;
    QFrame *PreisPanel;
    QComboBox *Currency;
    QLineEdit *F_TGKURS;
    QFrame *ConversionPanel;
    QLabel *ConversionLabel;
    QButtonGroup *RGpriceList;
    QCheckBox *PNote_KZ;
    QPushButton *PreisButton;
    QButtonGroup *WeightUnits;
    QButtonGroup *TitleBlockUnits;
    QButtonGroup *DimensionUnits;
    QPushButton *SISystem;
    QPushButton *ImperialSystem;
    QSpinBox *WidthMain;
    QSpinBox *WidthHelp;
    QSpinBox *TrvlDecimal;
    QComboBox *DateSeparator;
    QComboBox *DateFormat;
    QLabel *DateSample;

    /// The control of a FIRDAT column (QLineEdit or QCheckBox); null when
    /// the dialog has none.
    QWidget *ColumnControl(const QString &column) const { return fControls.value(column); }
    /// The value of a column in the dialog's copy of the row.
    QVariant Value(const QString &column) const;
    void SetValue(const QString &column, const QVariant &value);

    /// Leaving a column's edit: its check (absolute values, lower bounds).
    void FieldExit(const QString &column);
    void ApplyPreset(int preset); // 0 VGB, 1 EN 13480-3, 2 ASME, 3 no reserves
    /// The currency list's choice (a 3-letter code).
    void CurrencyChosen(const QString &code, bool byClick);
    /// Saves; false when refused or failed (the reason was shown).
    bool Save();
    /// True when the copy differs from the stored row or print options or
    /// flags changed.
    bool Modified() const;

    /// The support in work's own values of these user columns (F_...): the
    /// dialog shows them in place of the user's defaults, and Save keeps the
    /// user's stored value of each one left as shown. Call before showing.
    void ShowSupportValues(const QVariantMap &values);
    /// The columns of ShowSupportValues that a successful Save stored with
    /// another value than the support's, with the value saved.
    QVariantMap SavedSupportChanges() const { return fSavedSupportChanges; }

    /// The options text file: written whole or not at all (the old file
    /// stays when writing fails); false with the reason.
    bool WriteOptionsFile(const QString &fileName, QString *error = nullptr);
    /// Reads a file written by WriteOptionsFile into the dialog (asks for
    /// the password while the lock is on); false when refused or unreadable.
    bool ReadOptionsFile(const QString &fileName);
    /// The file's lines as WriteOptionsFile writes them.
    QStringList OptionsFileLines();

    /// The drawing counter (FIRDAT.F_LFD_NR) and its post button.
    QLineEdit *CounterEdit;
    QPushButton *CounterPost;
    /// "Set dwg. no to next free number" (shown by Ctrl+Shift+F8 on the
    /// System settings page).
    QPushButton *NextFreeNumber;
    /// Stores a new counter value: asks for the password while the lock is
    /// on; refuses a running number whose drawing exists. True when stored.
    bool PostCounter(int runningNumber);
    /// The user's highest stored running number + 1 as the counter, after
    /// "Really updating the drawing counter?"; true when stored.
    bool SetCounterToNextFree();

    QToolButton *SpeedButton1;
    QToolButton *SpeedButton3;

    // ---- extended load range (Configurations page)
    /// "Use of extended load range (100°C) ..."; hidden unless the setting
    /// Exlrbc is on or Alt+F9 was pressed.
    QCheckBox *ExtendedLoadRange;
    QFrame *AccessCodePanel;
    QLineEdit *AccessCodeEdit;
    QPushButton *AccessCodeOk;
    /// Alt+F9: shows the box.
    void ShowExtendedLoadRange();
    /// The box was clicked: checking it while the range is locked asks for
    /// the access code; unchecking hides the code panel and the box.
    void ExtendedLoadRangeClicked(bool checked);
    /// "OK" of the code panel: the application's access code unlocks the
    /// range for the run; anything else unchecks the box.
    void AccessCodeEntered();

    // ---- company logo, print language (Print page)
    QCheckBox *LogoFlag; ///< BITMAP_KZ
    QLabel *LogoPicture;
    QPushButton *LoadLogo;
    QPushButton *RemoveLogo;
    QLabel *PrintLanguageLabel;
    QPushButton *PrintLanguageButton;
    /// Takes a picture file as the logo (kept with the dialog's row until
    /// Save); a file that is not a readable image changes nothing and says
    /// why. True when taken.
    bool LoadLogoFile(const QString &fileName);
    void RemoveLogoImage();

    // ---- drawing background colour (System settings page)
    QPushButton *BackgroundColorButton;
    QFrame *BackgroundColorIndicator;
    /// Asks for a colour starting from the current one (a colour dialog
    /// unless replaced, e.g. by tests); black is refused with an error and
    /// asked again; an invalid colour (cancel) changes nothing.
    std::function<QColor(const QColor &)> ColorChooser;
    /// "Back ground color"; true when a colour was taken.
    bool ChooseBackgroundColor();
    /// The colour Save stores as DrwBackgroundColor (0x00BBGGRR).
    int BackgroundColor() const { return fBackgroundColor; }

    // ---- hot-dip galvanising (page "Hot-dip galvanised")
    QPushButton *HdChecked;
    QPushButton *HdUnchecked;
    /// The page's box of a type code; null when the page has none.
    QCheckBox *HdBox(std::int64_t typeCode) const { return fHdBoxes.value(typeCode); }
    /// The flag of a type code in the dialog's copy of the project's flags.
    bool HdFlag(std::int64_t typeCode) const { return GetHdFlag(fHdFlags, typeCode); }
    /// A box was clicked: its type code (and the codes coupled with it)
    /// take its state.
    void HdBoxClicked(std::int64_t typeCode, bool checked);
    /// "checked" / "unchecked": every visible box.
    void SetAllHdBoxes(bool checked);
    /// The type codes of the page's boxes, in page order.
    QList<std::int64_t> HdTypeCodes() const { return fHdOrder; }

protected:
    void FormShow();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *NewPage(const QString &caption, const char *name);
    QLineEdit *AddEdit(QWidget *page, const QString &column, const QString &caption, int maxLength = 0);
    QCheckBox *AddFlag(QWidget *page, const QString &column, const QString &caption);
    void ReadRow();
    /// What Save stores for a column shown from the support.
    QVariant SupportColumnValue(const QString &column) const;
    /// A column shown from the support and still showing its value.
    bool SupportValueKept(const QString &column) const;
    void ShowRow();
    void UpdateInchDisplay(const QString &column);
    void UpdatePricing();
    void PasswordChkClicked(bool checked);
    bool AskPassword();
    bool ValidatePricing(bool report);
    void BuildHdPage();
    void ShowLogo();
    void PrintImage();

    QVariantMap fRow;
    QVariantMap fStoredRow;
    /// The support's values shown in place of the user's (ShowSupportValues).
    QVariantMap fSupportRow;
    QVariantMap fSavedSupportChanges;
    QHash<QString, QWidget *> fControls;
    QHash<QString, QLabel *> fInchDisplays;
    QString fCurrency = QStringLiteral("EUR ");
    bool fPrintOptionsChanged = false;
    bool fPasswordState = false;
    bool fShown = false;
    bool fSaving = false;
    int fBackgroundColor = 0xFFFFFF;
    T_HD_KZ_Rec_Array fHdFlags;
    bool fHdFlagsChanged = false;
    QHash<std::int64_t, QCheckBox *> fHdBoxes;
    QList<std::int64_t> fHdOrder;
};
