#include "forms/FtemplateSelGoPrintExcel.h"
#include "common/LanguageModules.h"
#include "common/gui/FormUtils.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

T_FtemplateSelGoPrintExcel::T_FtemplateSelGoPrintExcel(QWidget *owner)
    : T_FtemplateSelGo(owner)
{
    setObjectName(QStringLiteral("FtemplateSelGoPrintExcel"));
    DRUCK = AddToolButton("DRUCK", QString(), LoadResString({65320, "Drucken"}));
    DRUCK->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    // A theme without this icon yields a null QIcon; the text then keeps the button from being
    // blank.
    if (DRUCK->icon().isNull())
        DRUCK->setText(QStringLiteral("Print"));
    SETUPBTN = AddToolButton("SETUPBTN", QString(), LoadResString({65336, "Drucker Setup"}));
    SETUPBTN->setIcon(QIcon::fromTheme(QStringLiteral("document-properties")));
    if (SETUPBTN->icon().isNull())
        SETUPBTN->setText(QStringLiteral("Setup"));
    MAKETXT = AddToolButton("MAKETXT", QStringLiteral("TXT"), LoadResString({65321, "Daten als Textdatei exportieren"}));
    STARTEXCEL = AddToolButton("STARTEXCEL", QStringLiteral("Excl"), LoadResString({65322, "Daten nach Excel kopieren"}));
    btnPreview = AddToolButton("btnPreview", LoadResString({65323, "Vorschau"}), LoadResString({65324, "Druckvorschau"}));
    EnableButtons(false);

    IvSaveDialog1 = new QFileDialog(this);
    IvSaveDialog1->setObjectName(QStringLiteral("IvSaveDialog1"));
    IvSaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    StartInUserFolder(*IvSaveDialog1);
}

// Members are destroyed after this body, and Qt deletes child widgets later still, in the base
// destructors. Left to its parent, the dialog would outlive fPrinter. If the dialog was never
// requested, the pointer is null and the delete does nothing.
T_FtemplateSelGoPrintExcel::~T_FtemplateSelGoPrintExcel()
{
    // The dialog refers to the printer: it goes first.
    delete fPrintDialog;
}

QPrinter &T_FtemplateSelGoPrintExcel::Printer()
{
    if (!fPrinter)
        fPrinter = std::make_unique<QPrinter>();
    return *fPrinter;
}

QPrintDialog *T_FtemplateSelGoPrintExcel::IvPrinterSetupDialog1()
{
    if (fPrintDialog == nullptr) {
        // Printer() creates the printer if needed, so the dialog's settings land in the same
        // object that later callers get.
        fPrintDialog = new QPrintDialog(&Printer(), this);
        fPrintDialog->setObjectName(QStringLiteral("IvPrinterSetupDialog1"));
    }
    return fPrintDialog;
}

void T_FtemplateSelGoPrintExcel::EnableButtons(bool s)
{
    for (QToolButton *button : {DRUCK, SETUPBTN, MAKETXT, STARTEXCEL, btnPreview})
        button->setEnabled(s);
}

void T_FtemplateSelGoPrintExcel::ToDoAfterNewSelction(QObject *Sender)
{
    T_FtemplateSelGo::ToDoAfterNewSelction(Sender);
    EnableButtons(false);
}

#include "moc_FtemplateSelGoPrintExcel.cpp"
