/*
 * Builds a window that shows one sample of each custom edit, group box, combo box and button,
 * filled with fixed values. The constructor first draws four clamp pictures, saves them as PNG
 * files and registers their folder, because the controls further down ask for the pictures by
 * name. The controls then go into a three-column grid, one row after another. AddRow supplies the
 * caption and an empty third cell, which the edits with units take over as their unit label.
 */
#include "ControlsShowcase.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TRAVIKGroupBox.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/TravikPictures.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "TRAVIK_PACKAGE/xrSpeedButton.h"

#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

/// A pipe in a clamp of `kind`: 0 a strap clamp, 1 a clamp on a base
/// plate, 2 a double-bolted clamp, 3 a welded lug.
QImage ClampPicture(int kind, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    // All shapes are measured from this centre and the radius below. At 160 by 160 the centre is
    // (80, 72) and the radius 40, so the pipe spans 32 to 112 vertically and leaves room for a
    // base plate.
    const QPointF centre(w / 2, h * 0.45);
    const qreal r = std::min(w, h) * 0.25;
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(200, 215, 235));
    p.drawEllipse(centre, r, r);
    // The brush is dropped once the pipe is filled. Otherwise the full circle of the bolted clamp
    // would be filled as well and cover the pipe.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(180, 60, 30), 4));
    switch (kind) {
    case 0:
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. Start
        // 0 and span 180 * 16 = 2880 give the upper half.
        p.drawArc(QRectF(centre.x() - r - 4, centre.y() - r - 4, 2 * r + 8, 2 * r + 8), 0, 180 * 16);
        p.drawLine(QPointF(centre.x() - r - 4, centre.y()), QPointF(centre.x() - r - 18, centre.y()));
        p.drawLine(QPointF(centre.x() + r + 4, centre.y()), QPointF(centre.x() + r + 18, centre.y()));
        p.drawLine(QPointF(centre.x(), centre.y() - r - 4), QPointF(centre.x(), h * 0.05));
        break;
    case 1:
        // The same span started at 180 degrees gives the lower half, which rests on the plate
        // drawn below it.
        p.drawArc(QRectF(centre.x() - r - 4, centre.y() - r - 4, 2 * r + 8, 2 * r + 8), 180 * 16, 180 * 16);
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(centre.x() - r * 1.6, centre.y() + r + 4, r * 3.2, h * 0.08));
        break;
    case 2:
        p.drawEllipse(centre, r + 5, r + 5);
        // Mirrors one bolt line to both sides: the factor -1 or 1 flips only the horizontal
        // offset.
        for (const qreal side : {-1.0, 1.0})
            p.drawLine(QPointF(centre.x() + side * (r + 5), centre.y() - 6),
                       QPointF(centre.x() + side * (r + 24), centre.y() - 6));
        p.drawLine(QPointF(centre.x(), centre.y() - r - 5), QPointF(centre.x(), h * 0.05));
        break;
    // Takes 3, the welded lug, and also any other number, so a picture is drawn for every kind.
    default:
        p.setBrush(QColor(180, 60, 30));
        p.drawRect(QRectF(centre.x() - 5, centre.y() - r - h * 0.3, 10, h * 0.3));
        break;
    }
    return image;
}

// Returns the empty label of the third column, so that the caller can hand it to SetUnitLabel;
// rows without a unit ignore it. The grid belongs to the window, so the widgets added here become
// its children and are deleted with it.
QLabel *AddRow(QGridLayout *grid, int row, const QString &caption, QWidget *edit)
{
    auto *label = new QLabel(caption);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    auto *unit = new QLabel;
    grid->addWidget(unit, row, 2);
    return unit;
}

} // namespace

void WriteShowcasePictures(const QString &folder)
{
    QDir().mkpath(folder);
    // The position is the `kind` passed to ClampPicture, and the name without ".png" is what the
    // controls ask for later. Reordering this list would put pictures under the wrong names.
    const char *names[] = {"ClampStrap", "ClampBase", "ClampBolted", "LugWelded"};
    for (int kind = 0; kind < 4; ++kind)
        ClampPicture(kind, QSize(160, 160)).save(QDir(folder).filePath(QString::fromLatin1(names[kind]) + ".png"));
}

TFControlsShowcase::TFControlsShowcase(const QString &pictureFolder)
{
    setObjectName(QStringLiteral("FControlsShowcase"));
    // Has to come before the controls are set up: the files must exist and their folder be
    // registered by the time a picture is looked up by name.
    WriteShowcasePictures(pictureFolder);
    AddBitmapResourceFolder(pictureFolder);

    auto *grid = new QGridLayout(this);
    // Advanced once per row, so a new control can be inserted anywhere without renumbering the
    // others.
    int row = 0;

    auto *edFloat = new TFloatEdit;
    edFloat->setObjectName(QStringLiteral("edFloat"));
    edFloat->SetDigits(2);
    edFloat->SetValue(42.5);
    AddRow(grid, row++, QStringLiteral("Price (TFloatEdit, 2 decimals)"), edFloat);

    auto *edInteger = new TIntegerEdit;
    edInteger->setObjectName(QStringLiteral("edInteger"));
    edInteger->SetValue(7);
    AddRow(grid, row++, QStringLiteral("Count (TIntegerEdit)"), edInteger);

    auto *edHeight = new TUncHoehe;
    edHeight->setObjectName(QStringLiteral("edHeight"));
    edHeight->setText(QStringLiteral("5'-6.0\""));
    AddRow(grid, row++, QStringLiteral("Headroom (TUncHoehe)"), edHeight);

    auto *edLengthMM = new TmmUncEdit;
    edLengthMM->setObjectName(QStringLiteral("edLengthMM"));
    edLengthMM->SetMM(1000);
    // AddRow runs first, as the argument: it places the edit in the grid and returns the label,
    // which the edit then receives for its unit.
    edLengthMM->SetUnitLabel(AddRow(grid, row++, QStringLiteral("Width (TmmUncEdit, mm)"), edLengthMM));

    auto *edLengthUNC = new TmmUncEdit;
    edLengthUNC->setObjectName(QStringLiteral("edLengthUNC"));
    edLengthUNC->SetInchAsFraction(true);
    // Set in millimetres before the switch to feet and inches. 1689 / 25.4 is about 66.5 inches,
    // that is 5 feet 6 1/2 inches, a value that calls for the fraction display.
    edLengthUNC->SetMM(1689);
    edLengthUNC->SetIsUNC(true);
    edLengthUNC->SetUnitLabel(AddRow(grid, row++, QStringLiteral("Height (TmmUncEdit, feet-inch)"), edLengthUNC));

    auto *edTemperature = new TTemperatureEdit;
    edTemperature->setObjectName(QStringLiteral("edTemperature"));
    // The 100 is set while the control still has its initial unit; Fahrenheit follows. Swapping
    // the two calls would give the number to an edit already in Fahrenheit.
    edTemperature->SetValue(100);
    edTemperature->SetTemperatureUnits(TTemperatureUnits::Fahrenheit);
    edTemperature->SetUnitLabel(AddRow(grid, row++, QStringLiteral("Temperature (TTemperatureEdit)"), edTemperature));

    auto *edLoad = new TLoadEdit;
    edLoad->setObjectName(QStringLiteral("edLoad"));
    edLoad->SetValue(12.5);
    edLoad->SetLoadUnit(TLoadUnits::LBS);
    edLoad->SetUnitLabel(AddRow(grid, row++, QStringLiteral("Load (TLoadEdit)"), edLoad));

    auto *rgVariant = new TTRAVIKGroupBox;
    rgVariant->setObjectName(QStringLiteral("rgVariant"));
    rgVariant->setTitle(QStringLiteral("Vertical clamp variant (TTRAVIKGroupBox)"));
    rgVariant->setMinimumSize(460, 190);
    rgVariant->SetItems({QStringLiteral("Strap clamp"), QStringLiteral("Clamp on base"), QStringLiteral("Bolted clamp"),
                         QStringLiteral("Welded lug")});
    // Matched to the items by position, so both lists must keep the same order. The names are
    // those WriteShowcasePictures has saved.
    rgVariant->SetPictureResourceNames(
        {QStringLiteral("ClampStrap"), QStringLiteral("ClampBase"), QStringLiteral("ClampBolted"), QStringLiteral("LugWelded")});
    rgVariant->SetColumns(2);
    rgVariant->SetItemIndex(2);
    // Spans all three columns and bypasses AddRow, since the box carries its own title and has no
    // unit.
    grid->addWidget(rgVariant, row++, 0, 1, 3);

    auto *cbDesign = new TTravikImageComboBox;
    cbDesign->setObjectName(QStringLiteral("cbDesign"));
    cbDesign->addItems({QStringLiteral("Clamp on base"), QStringLiteral("Strap clamp"), QStringLiteral("Text only")});
    // Two pictures for three items: the last entry is left without one on purpose, to show a row
    // of text alone.
    cbDesign->SetPictureResourceNames({QStringLiteral("ClampBase"), QStringLiteral("ClampStrap")});
    cbDesign->SetItemIndex(0);
    AddRow(grid, row++, QStringLiteral("Design (TTravikImageComboBox)"), cbDesign);

    auto *sbClamp = new TxrSpeedButton;
    sbClamp->setObjectName(QStringLiteral("sbClamp"));
    sbClamp->setFixedSize(130, 170);
    // The bar is not meant as text: the next two calls make it the break character and turn
    // wrapping on, which splits the caption into "Bolted" and "clamp".
    sbClamp->SetCaption(QStringLiteral("Bolted|clamp"));
    sbClamp->SetWordWrapChar(u'|');
    sbClamp->SetWordWrap(true);
    // Loads the picture directly by its name, unlike the box and the combo box, which are given
    // names. It too depends on the folder registered at the top.
    sbClamp->SetGlyph(LoadBitmapResource(QStringLiteral("ClampBolted")));
    AddRow(grid, row++, QStringLiteral("Part (TxrSpeedButton)"), sbClamp);

    SetCaptionSubTitle(QStringLiteral("Demo project"), QStringLiteral("123-3-4"), QStringLiteral("H-7"));
}

#include "moc_ControlsShowcase.cpp"
