/*
 * Builds the small modal dialogs that show what is known of an import file and let the user pick a
 * sheet, a job or the first-row setting. The base dialog lays out the shared file rows and
 * buttons, and each derived dialog appends its own rows to the same form. ShowInformation picks
 * the dialog by kind, fills it from the information record, has it widened, runs it and copies the
 * choices back only when it was accepted.
 */
#include "import/gui/ImportInfoDialogs.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FormUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// The form layout sits above the button row in the outer layout, so rows that a derived
// constructor adds to m_form later still appear above Ok and Cancel.
TImportInfoDialog::TImportInfoDialog(const QString &objectName, const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    Efilename = addReadOnly("Efilename", QStringLiteral("Importfile"));
    Efiletype = addReadOnly("Efiletype", QStringLiteral("Filetype"));
    Ecreatedate = addReadOnly("Ecreatedate", QStringLiteral("Create date "));
    auto *buttons = new QHBoxLayout;
    Bok = new QPushButton(QStringLiteral("Ok"), this);
    Bok->setObjectName(QStringLiteral("Bok"));
    Bok->setDefault(true);
    Bcancel = new QPushButton(QStringLiteral("Cancel"), this);
    Bcancel->setObjectName(QStringLiteral("Bcancel"));
    buttons->addStretch();
    buttons->addWidget(Bok);
    buttons->addWidget(Bcancel);
    layout->addLayout(buttons);
    connect(Bok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Bcancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Needs m_form to exist already, which is why the constructor creates the form before its first
// call. Derived constructors use it too, so their boxes also count as read-only values in
// ShowValuesWhole.
QLineEdit *TImportInfoDialog::addReadOnly(const char *name, const QString &label)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    m_form->addRow(label, edit);
    return edit;
}

void TImportInfoDialog::ShowValuesWhole()
{
    // A read-only value the user cannot scroll through is shown whole (the
    // file's date, a long file name), as far as half the screen allows.
    const QRect screen = AvailableScreenArea(this);
    // The cap for one box: a 1920 pixel wide screen gives 960, and 800 applies when no screen area
    // is known.
    const int most = screen.isEmpty() ? 800 : screen.width() / 2;
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (!edit->isReadOnly())
            continue;
        QStyleOptionFrame option;
        option.initFrom(edit);
        // sizeFromContents adds the style's frame and margins to the bare text width, so the
        // result is the width of the whole box and not just of its text.
        const int text = edit->fontMetrics().horizontalAdvance(edit->text()) + 12;
        const int whole = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, 0), edit).width();
        // The cap is applied last and wins: on a 1920 pixel screen a value needing 1200 pixels
        // gets 960, while a short one keeps at least the box's own minimum.
        edit->setMinimumWidth(std::min(std::max(whole, edit->minimumSizeHint().width()), most));
        // A value cut off by the cap then shows its beginning, not its end.
        edit->setCursorPosition(0);
    }
    // Has to follow the loop, as the dialog's size is worked out from the new minimum widths.
    adjustSize();
}

TFExclImpOpt::TFExclImpOpt(QWidget *parent)
    : TImportInfoDialog(QStringLiteral("FExclImpOpt"), QStringLiteral("Excel Import Information"), parent)
{
    CBsheetName = new QComboBox(this);
    CBsheetName->setObjectName(QStringLiteral("CBsheetName"));
    m_form->addRow(QStringLiteral("Use sheet"), CBsheetName);
    CBfirstRow = new QCheckBox(QStringLiteral("Use first row as field names"), this);
    CBfirstRow->setObjectName(QStringLiteral("CBfirstRow"));
    m_form->addRow(CBfirstRow);
}

TFAliasImpOpt::TFAliasImpOpt(QWidget *parent)
    : TImportInfoDialog(QStringLiteral("FAliasImpOpt"), QStringLiteral("Alias Import Information"), parent)
{
    Eversion = addReadOnly("Eversion", QStringLiteral("Version "));
}

TFSigmaImpOpt::TFSigmaImpOpt(QWidget *parent)
    : TImportInfoDialog(QStringLiteral("FSigmaImpOpt"), QStringLiteral("Sigma Import Information"), parent)
{
    Eversion = addReadOnly("Eversion", QStringLiteral("Version "));
    EsysName = addReadOnly("EsysName", QStringLiteral("System"));
    EcalcDate = addReadOnly("EcalcDate", QStringLiteral("Export date"));
}

TFBentleyImpOpt::TFBentleyImpOpt(QWidget *parent)
    : TImportInfoDialog(QStringLiteral("FBentleyImpOpt"), QStringLiteral("AutoPipe Import Information"), parent)
{
    Eversion = addReadOnly("Eversion", QStringLiteral("Version "));
}

TFTxtImpInfo::TFTxtImpInfo(QWidget *parent)
    : TImportInfoDialog(QStringLiteral("FTxtImpInfo"), QStringLiteral("Textfile Import Information"), parent)
{
    CBfirstRow = new QCheckBox(QStringLiteral("Use first row as field names"), this);
    CBfirstRow->setObjectName(QStringLiteral("CBfirstRow"));
    m_form->addRow(CBfirstRow);
}

TFCaesarImpOpt::TFCaesarImpOpt(QWidget *parent)
    : TImportInfoDialog(QStringLiteral("FCaesarImpOpt"), QStringLiteral("Caesar II Import Information"), parent)
{
    CBjobname = new QComboBox(this);
    CBjobname->setObjectName(QStringLiteral("CBjobname"));
    m_form->addRow(QStringLiteral("Job name"), CBjobname);
}

// The record is both input and output. On cancel it stays as it was and the result is false. A new
// Kind needs its own case in the switch, because the code after it uses the dialog
// unconditionally.
bool TQtImportDialogs::ShowInformation(TImportInformation &information)
{
    using Kind = TImportInformation::Kind;
    // Owns the dialog although it may also have a parent window; it is destroyed on return instead
    // of living as long as that parent.
    std::unique_ptr<TImportInfoDialog> dialog;
    // These two point into the dialog and own nothing. They stay null for kinds without such a
    // control, and the shared code below then skips it.
    QCheckBox *firstRow = nullptr;
    QComboBox *choices = nullptr;
    switch (information.kind) {
    case Kind::Excel: {
        auto *d = new TFExclImpOpt(QApplication::activeWindow());
        firstRow = d->CBfirstRow;
        choices = d->CBsheetName;
        dialog.reset(d);
        break;
    }
    case Kind::Alias: {
        auto *d = new TFAliasImpOpt(QApplication::activeWindow());
        d->Eversion->setText(information.version);
        dialog.reset(d);
        break;
    }
    case Kind::Sigma: {
        auto *d = new TFSigmaImpOpt(QApplication::activeWindow());
        d->Eversion->setText(information.version);
        d->EsysName->setText(information.systemName);
        d->EcalcDate->setText(information.calcDate);
        dialog.reset(d);
        break;
    }
    case Kind::Bentley: {
        auto *d = new TFBentleyImpOpt(QApplication::activeWindow());
        d->Eversion->setText(information.version);
        dialog.reset(d);
        break;
    }
    case Kind::Text: {
        auto *d = new TFTxtImpInfo(QApplication::activeWindow());
        firstRow = d->CBfirstRow;
        dialog.reset(d);
        break;
    }
    case Kind::CaesarII: {
        auto *d = new TFCaesarImpOpt(QApplication::activeWindow());
        choices = d->CBjobname;
        dialog.reset(d);
        break;
    }
    }
    dialog->Efilename->setText(information.fileName);
    dialog->Efiletype->setText(information.fileType);
    dialog->Ecreatedate->setText(information.createDate);
    if (firstRow)
        firstRow->setChecked(information.firstRow);
    if (choices) {
        // The items must come first, since an index can only be selected once its item exists.
        // Adding items to an empty box selects the first one, which the next line replaces with
        // the record's choice.
        choices->addItems(information.choices);
        choices->setCurrentIndex(information.choice);
    }
    // Called only now because the widths are measured from the texts set above.
    dialog->ShowValuesWhole();
    if (BeforeShow)
        BeforeShow(*dialog);
    // Unattended runs answer as OK would, the dialog's content on standard
    // error like the boxes'.
    bool ok = true;
    // The dialog is not run here, so ok stays true and the controls are read back as they stand,
    // including changes made by BeforeShow.
    if (UnattendedMode())
        QTextStream(stderr) << dialog->windowTitle() << ": " << information.fileName << " (" << information.fileType << ")\n";
    else
        ok = dialog->exec() == QDialog::Accepted;
    if (ok) {
        if (firstRow)
            information.firstRow = firstRow->isChecked();
        // With an empty list the combo box reports -1, and that becomes the choice.
        if (choices)
            information.choice = choices->currentIndex();
    }
    return ok;
}

#include "moc_ImportInfoDialogs.cpp"
