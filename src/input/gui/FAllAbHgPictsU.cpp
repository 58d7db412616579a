/*
 * Shows pipe support configurations as a scrollable grid of numbered pictures, four to a row, and
 * closes with the number that was double-clicked. Each derived window only hands its caption, an
 * offset and its number ranges to the shared grid builder. Cells carry the short number; the
 * offset plus that number is the key for sketches and for the catalogue check. One event filter on
 * the cells, their labels and the scroll area's viewport handles both the double click and the
 * wheel.
 */
#include "input/gui/FAllAbHgPictsU.h"

#include "common/LanguageModules.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const char *const NumberProperty = "Tag";

// Both ends of a pair are included, and the order of the pairs is the order in the grid: {31, 38},
// {51, 54}, {68, 68} gives 8 + 4 + 1 = 13 numbers.
std::vector<int> Range(std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<int> numbers;
    for (const auto &[from, to] : ranges)
        for (int n = from; n <= to; ++n)
            numbers.push_back(n);
    return numbers;
}

/// The sketches of the configuration table (column BILD), by number.
QHash<int, QPixmap> ConfigurationPictures()
{
    // Every way out returns this table, filled as far as reading got. A null or undecodable
    // picture is left out, and the caller then draws the number instead. If a number occurs twice,
    // the later readable row wins.
    QHash<int, QPixmap> pictures;
    try {
        const auto table = zapra::data::CatalogueTable(QStringLiteral("ABHGNR"));
        if (!table->HasColumn(QStringLiteral("BILD")))
            return pictures;
        const int nr = table->Column(QStringLiteral("A_NR"));
        const int picture = table->Column(QStringLiteral("BILD"));
        for (int row = 0; row < table->RowCount(); ++row) {
            if (table->IsNull(row, picture))
                continue;
            QPixmap pixmap;
            if (pixmap.loadFromData(table->Value(row, picture).toByteArray()))
                pictures.insert(table->AsInteger(row, nr), pixmap);
        }
    } catch (const std::exception &) {
        // Without the catalogue the cells show their number only.
    }
    return pictures;
}

/// The stand-in of a configuration without a sketch: its number on a
/// framed white field.
QPixmap NumberPicture(int configuration)
{
    QPixmap pixmap(160, 160);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(150, 150, 160), 2));
    // Drawn slightly inside the edge so that the pen, two pixels wide, is not cut off by the
    // pixmap.
    painter.drawRect(pixmap.rect().adjusted(1, 1, -2, -2));
    painter.setPen(QColor(90, 90, 100));
    QFont font = painter.font();
    font.setPointSize(28);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(configuration));
    return pixmap;
}

} // namespace

TFShowAllAbHgPicts::TFShowAllAbHgPicts(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FShowAllAbHgPicts"));
    setWindowTitle(QStringLiteral("Configuration selection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TopPanel = new QLabel(QStringLiteral("Double click on an image will select the corresponding configuration"), this);
    TopPanel->setObjectName(QStringLiteral("Panel1"));
    TopPanel->setAlignment(Qt::AlignCenter);
    TopPanel->setMinimumHeight(32);
    TopPanel->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(TopPanel);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    layout->addWidget(ScrollBox1, 1);
    ScrollBox1->viewport()->installEventFilter(this);
    resize(900, 640);
}

// Has to run before the catalogue's configurations are set, because that step walks the numbers
// stored here and looks up the labels created here. The constructors of the derived windows take
// care of this.
void TFShowAllAbHgPicts::BuildGrid(const QString &caption, int groupOffset, std::vector<int> numbers)
{
    setWindowTitle(caption);
    fGroupOffset = groupOffset;
    fNumbers = std::move(numbers);
    const QHash<int, QPixmap> pictures = ConfigurationPictures();
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("GridPanel"));
    auto *cells = new QGridLayout(grid);
    cells->setSpacing(4);
    for (int column = 0; column < 4; ++column)
        cells->setColumnStretch(column, 1);
    for (std::size_t i = 0; i < fNumbers.size(); ++i) {
        const int number = fNumbers[i];
        auto *cell = new QFrame(grid);
        cell->setObjectName(QStringLiteral("Panel_%1").arg(number));
        cell->setFrameStyle(QFrame::Panel | QFrame::Raised);
        cell->setLineWidth(2);
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(2, 2, 2, 2);
        cellLayout->setSpacing(0);
        auto *picture = new QLabel(cell);
        picture->setObjectName(QStringLiteral("Image_%1").arg(number));
        // Sketches are keyed by the full number: cell 5 of the dynamic window, with offset 300,
        // looks for 305 and shows a drawn "305" if there is none.
        picture->setPixmap(pictures.value(groupOffset + number, NumberPicture(groupOffset + number)));
        picture->setScaledContents(true);
        picture->setMinimumSize(120, 150);
        auto *strip = new QLabel(TranslatedWindowText(QStringLiteral("No.: %1")).arg(number), cell);
        strip->setObjectName(QStringLiteral("Caption_%1").arg(number));
        strip->setAlignment(Qt::AlignCenter);
        strip->setAutoFillBackground(true);
        // Only the two labels carry the number, so a double click on the bare frame selects
        // nothing. The frame gets the filter as well so that the wheel works over it.
        for (QLabel *label : {picture, strip}) {
            label->setProperty(NumberProperty, number);
            label->installEventFilter(this);
        }
        cell->installEventFilter(this);
        cellLayout->addWidget(picture, 1);
        cellLayout->addWidget(strip);
        // The place follows the index in the list, not the number, so gaps in the ranges leave no
        // empty cells. In the window for horizontal pipes 39 follows 30 at index 30 and lands in
        // row 7, column 2, both counted from 0.
        cells->addWidget(cell, static_cast<int>(i) / 4, static_cast<int>(i) % 4);
    }
    ScrollBox1->setWidget(grid);
    // The grid always opens at the top.
    ScrollBox1->verticalScrollBar()->setValue(0);
}

QLabel *TFShowAllAbHgPicts::CaptionOf(int number) const
{
    // Found by the object name given while building; null for a number that is not in this grid.
    return findChild<QLabel *>(QStringLiteral("Caption_%1").arg(number));
}

QLabel *TFShowAllAbHgPicts::PictureOf(int number) const
{
    return findChild<QLabel *>(QStringLiteral("Image_%1").arg(number));
}

void TFShowAllAbHgPicts::SetCatalogueConfigurations(const std::vector<int> &configurations)
{
    // The configurations are full numbers, offset included, while the loop below runs over the
    // short ones.
    fCatalogue.emplace(configurations.begin(), configurations.end());
    for (const int number : fNumbers) {
        if (InCatalogue(number))
            continue;
        // Marked, not hidden: the grid keeps its numbers in their places.
        for (QLabel *label : {CaptionOf(number), PictureOf(number)}) {
            if (label == nullptr)
                continue;
            label->setToolTip(LoadResString(SNotInCatalogueHint));
            // Only the text colour is taken from the disabled state. The labels themselves stay
            // enabled, since a disabled one would no longer receive the double click that explains
            // why the choice is refused.
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, palette.color(QPalette::Disabled, QPalette::WindowText));
            label->setPalette(palette);
        }
    }
}

bool TFShowAllAbHgPicts::InCatalogue(int number) const
{
    // With no catalogue set every number can be chosen; with an empty one set, none can.
    return !fCatalogue || fCatalogue->count(fGroupOffset + number) > 0;
}

void TFShowAllAbHgPicts::ImageDblClick(QObject *sender)
{
    if (sender == nullptr)
        return;
    const QVariant tag = sender->property(NumberProperty);
    if (!tag.isValid())
        return;
    const int number = tag.toInt();
    if (!InCatalogue(number)) {
        // Said, not changed into another number: the user picks again.
        FormMsgInfoOk(this, LoadResString(SConfigurationNotInCatalogue).arg(fGroupOffset + number));
        return;
    }
    // The result is the short number without the offset: cell 7 of the low temperature window
    // stores 7, although it was checked as 207. The caller has to add the offset where the full
    // number is needed.
    FSelected_ABHG_NR = number;
    accept();
}

bool TFShowAllAbHgPicts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->property(NumberProperty).isValid()) {
        ImageDblClick(watched);
        return true;
    }
    // Handled events are consumed, so the scroll area does not scroll a second time. A purely
    // sideways wheel movement has a vertical delta of 0 and moves nothing.
    if (event->type() == QEvent::Wheel) {
        // One scroll step per wheel event, against the wheel's direction,
        // whatever the size of the step.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        QScrollBar *bar = ScrollBox1->verticalScrollBar();
        if (delta > 0)
            bar->setValue(bar->value() - bar->singleStep());
        else if (delta < 0)
            bar->setValue(bar->value() + bar->singleStep());
        return true;
    }
    return TTemplateFormMultiLang::eventFilter(watched, event);
}

TFShowAllAbHgPictsStatic::TFShowAllAbHgPictsStatic(QWidget *owner) : TFShowAllAbHgPicts(owner)
{
    BuildGrid(QStringLiteral("Configuration selection for horizontal and vertical pipes"), 100, Range({{1, 68}}));
}

TFShowAllAbHgPictsStaticHori::TFShowAllAbHgPictsStaticHori(QWidget *owner) : TFShowAllAbHgPicts(owner)
{
    // These ranges and those of the window for vertical pipes share no number and together make up
    // 1 to 68 of the combined window (55 + 13). A number moved between them must leave one list
    // and enter the other.
    BuildGrid(QStringLiteral("Configuration selection for horizontal pipes"), 100, Range({{1, 30}, {39, 50}, {55, 67}}));
}

TFShowAllAbHgPictsStaticVert::TFShowAllAbHgPictsStaticVert(QWidget *owner) : TFShowAllAbHgPicts(owner)
{
    BuildGrid(QStringLiteral("Configuration selection for vertical pipes"), 100, Range({{31, 38}, {51, 54}, {68, 68}}));
}

TFShowAllAbHgPictsDynamic::TFShowAllAbHgPictsDynamic(QWidget *owner) : TFShowAllAbHgPicts(owner)
{
    BuildGrid(QStringLiteral("Dynamic configuration selection"), 300, Range({{1, 6}}));
}

TFShowAllAbHgPictsCold::TFShowAllAbHgPictsCold(QWidget *owner) : TFShowAllAbHgPicts(owner)
{
    // Offset 200 makes these the full numbers 201 to 218, apart from 101 to 168 and 301 to 306 of
    // the other windows.
    BuildGrid(QStringLiteral("Low temperature configuration selection"), 200, Range({{1, 18}}));
}

#include "moc_FAllAbHgPictsU.cpp"
