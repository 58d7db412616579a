#pragma once

// The options dialog: the current user's design specifications, selection
// settings, additional services and prices, print options and system
// settings. The dialog edits a copy of the user's FIRDAT row held in memory;
// only Save writes the database (FIRDAT and the current project's defaults,
// in two transactions committed together). Closing without saving discards
// the changes. A password can lock saving.

#include "common/gui/TravikFormTemplate.h"

#include <QHash>
#include <QVariantMap>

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

protected:
    void FormShow();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *NewPage(const QString &caption, const char *name);
    QLineEdit *AddEdit(QWidget *page, const QString &column, const QString &caption, int maxLength = 0);
    QCheckBox *AddFlag(QWidget *page, const QString &column, const QString &caption);
    void ReadRow();
    void ShowRow();
    void UpdateInchDisplay(const QString &column);
    void UpdatePricing();
    void PasswordChkClicked(bool checked);
    bool AskPassword();
    bool ValidatePricing(bool report);

    QVariantMap fRow;
    QVariantMap fStoredRow;
    QHash<QString, QWidget *> fControls;
    QHash<QString, QLabel *> fInchDisplays;
    QString fCurrency = QStringLiteral("EUR ");
    bool fPrintOptionsChanged = false;
    bool fPasswordState = false;
    bool fShown = false;
};
