#pragma once

// A drawing selection window whose start action produces a list: print,
// printer set-up, text file, Excel and preview become usable only after the
// start button has produced a result, and any change of the selection
// disables them again.

#include "forms/FtemplateSelGo.h"

#include <memory>

class QFileDialog;
class QPrintDialog;
class QPrinter;

class T_FtemplateSelGoPrintExcel : public T_FtemplateSelGo
{
    Q_OBJECT
public:
    explicit T_FtemplateSelGoPrintExcel(QWidget *owner = nullptr);
    ~T_FtemplateSelGoPrintExcel() override;

    QToolButton *DRUCK;
    QToolButton *SETUPBTN;
    QToolButton *MAKETXT;
    QToolButton *STARTEXCEL;
    QToolButton *btnPreview;
    QFileDialog *IvSaveDialog1;
    /// The printer of the list and its set-up dialog (made on first use).
    QPrinter &Printer();
    QPrintDialog *IvPrinterSetupDialog1();

    /// Enables or disables the five output buttons together.
    void EnableButtons(bool s);
    void ToDoAfterNewSelction(QObject *Sender) override;

private:
    std::unique_ptr<QPrinter> fPrinter;
    QPrintDialog *fPrintDialog = nullptr;
};
