// Renders the preset-position window of the calculation, once in millimetres
// and once in inches, into FOLDER/preset_position_mm.png and
// FOLDER/preset_position_inch.png, and the wait window of a calculation into
// FOLDER/calculation_wait.png, and the page F10 prints of it into
// FOLDER/calculation_wait_printed.pdf.
//   calc_screenshot FOLDER
#include "calc/gui/KH_INP_MSG.h"
#include "calc/gui/Miv15WartenGui.h"
#include "common/gui/PrintWindowImage.h"
#include "calc/uCalcState.h"
#include "data/store/KFields.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLocale>
#include <QPixmap>
#include <QPrinter>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    // A constant hanger of 300 mm nominal travel below its middle load.
    Calc.DisplayNumber = QStringLiteral("110124");
    Calc.PresetRangeMin = 30;
    Calc.PresetRangeMax = 300;
    KFields.K_BLOCKIER = 165;
    for (bool inches : {false, true}) {
        KFields.K_EINH_KZ = inches;
        TFKH_INP_MSG dialog;
        dialog.show();
        QCoreApplication::processEvents();
        const QString file = folder + (inches ? QStringLiteral("/preset_position_inch.png")
                                              : QStringLiteral("/preset_position_mm.png"));
        if (!dialog.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }

    // The wait window of a calculation.
    TFWarten wait;
    wait.show();
    QCoreApplication::processEvents();
    const QString waitFile = folder + QStringLiteral("/calculation_wait.png");
    if (!wait.grab().save(waitFile)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(waitFile));
        return 1;
    }
    std::printf("%s\n", qPrintable(waitFile));

    // What F10 prints of it.
    const QString printedFile = folder + QStringLiteral("/calculation_wait_printed.pdf");
    SetWindowImagePrinterChooser([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printedFile);
        return true;
    });
    wait.PrintImage();
    SetWindowImagePrinterChooser({});
    std::printf("%s\n", qPrintable(printedFile));
    return 0;
}
