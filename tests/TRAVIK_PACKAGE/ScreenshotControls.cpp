// Renders the window holding every custom control, with the image combo
// box's list dropped down beside it, into FOLDER/controls.png.
//   travik_screenshot FOLDER
#include "ControlsShowcase.h"

#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "common/gui/TravikFormTemplate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

// Builds the showcase form, grabs it and the dropped-down list of its "cbDesign" combo box as two
// pixmaps, and paints them side by side on a grey canvas. A coloured strip carrying the window
// title is painted above the form. The canvas is saved as controls.png in the folder given as
// first argument, or in "screenshots" without one. The exit code is 1 when the file cannot be
// written.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetApplicationTitle(QStringLiteral("ZAPRA"));
    QLocale::setDefault(QLocale::c());
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    // Declared before the form, so the folder with the sample pictures is removed only after the
    // form is gone.
    QTemporaryDir pictures;
    TFControlsShowcase form(pictures.path());
    form.show();
    QCoreApplication::processEvents();
    const QPixmap window = form.grab();

    auto *combo = form.findChild<TTravikImageComboBox *>(QStringLiteral("cbDesign"));
    // The list opens in a window of its own, which the grab of the form does not contain, so it is
    // grabbed separately.
    combo->showPopup();
    QCoreApplication::processEvents();
    const QPixmap list = combo->view()->window()->grab();
    combo->hidePopup();

    // The title bar is the window manager's; its text is drawn above.
    constexpr int TitleHeight = 26;
    // The extra 30 pixels of width are 15 on each side of the list; the extra 40 of height are 30
    // above it for the caption and 10 below.
    QImage shot(window.width() + list.width() + 30, std::max(window.height() + TitleHeight, list.height() + 40),
                QImage::Format_RGB32);
    shot.fill(QColor(90, 90, 90));
    {
        QPainter painter(&shot);
        painter.fillRect(0, 0, window.width(), TitleHeight, QColor(50, 70, 110));
        painter.setPen(Qt::white);
        painter.drawText(QRect(8, 0, window.width() - 16, TitleHeight), Qt::AlignVCenter, form.windowTitle());
        painter.drawPixmap(0, TitleHeight, window);
        painter.drawText(window.width() + 15, 20, QStringLiteral("Design list dropped down:"));
        painter.drawPixmap(window.width() + 15, 30, list);
    }
    const QString file = QDir(folder).filePath(QStringLiteral("controls.png"));
    if (!shot.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("%s (%s)\n", qPrintable(QDir(file).absolutePath()), qPrintable(form.windowTitle()));
    return 0;
}
