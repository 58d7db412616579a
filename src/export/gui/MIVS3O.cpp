/*
 * Edits the single settings row of DXF_CFG on three tab pages. Text edits and check boxes write
 * each change into the open dataset at once, while the radio groups keep their choice until
 * SpeichernClick copies it into the row and posts. Closing runs FormCloseQuery, which refuses
 * missing or clashing values, offers to save, and cancels whatever was not posted. The TEC version
 * is not part of the row: it arrives through the constructor and changes only with a successful
 * save. fLoading keeps the filling of the controls from counting as user input, and DataChanged
 * decides whether closing asks.
 */
#include "export/gui/MIVS3O.h"
#include "common/LanguageModules.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/PrintWindowImage.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "export/DxfSettings.h"
#include "export/gui/RadioGroup.h"
#include "platform/db/Dataset.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/// The delimiters the editor offers, in item order.
const QStringList DelimiterTexts{QStringLiteral(" "), QStringLiteral(";"), QStringLiteral(","),
                                 QStringLiteral(":"), QStringLiteral("#"), QStringLiteral("\"")};
// Same order as the items of RadioGroup1: item 1, "English", is stored as "E".
const QStringList LineTypeLanguages{QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};

// One entry of the paper list: the text holds three quoted fields separated by semicolons, as
// TPaperSizeComboBox::ItemFields splits them, and the two numbers are the millimetres that go to
// P_B and P_H.
struct PaperSize
{
    const char *itemText;
    double width;
    double height;
};
// Landscape: the long side is the page width.
constexpr PaperSize PaperSizes[] = {
    {"\"A4\";\"210 x 297mm\";\"8.3 x 11.7\"\"\"", 297, 210},
    {"\"Letter\";\"215.9 x 279.4mm\";\"8.5 x 11\"\"\"", 279.4, 215.9},
    {"\"A3\";\"297 x 420mm\";\"11.7 x 16.5\"\"\"", 420, 297},
    {"\"Tabloid (Ledger)\";\"279.4 x 431.8mm\";\"11 x 17\"\"\"", 431.8, 279.4},
};

/// Characters a DXF layer name must not hold.
const QString ForbiddenLayerCharacters = QStringLiteral("<>/\\\":;?*|=`");

/// The close checks in order: a column's edit (or, for the last three, a
/// choice) that must not be empty, and the message when it is.
struct CloseCheck
{
    const char *column;
    const char *message;
};
// The order decides which message comes first when several values are missing. Each column needs
// an edit made by AddEdit, because FormCloseQuery uses the looked-up edit without a null test.
constexpr CloseCheck CloseChecks[] = {
    {"LY_DWG_CONT", "Layer name 'Line continuous' missing!"},
    {"CO_LN_CONT", "Color value for 'Continuous line' missing!"},
    {"LY_DWG_DASHDOT", "Name for layer 'Dash dot line' missing!"},
    {"CO_LN_DASHDOT", "Color value for 'Dash dot line' missing!"},
    {"LY_DWG_HIDDEN", "Name for layer 'Hidden line' missing!"},
    {"CO_LN_HIDDEN", "Color value for 'Hidden line' missing!"},
    {"CO_TEXT", "Color value for 'Text-Dimension' missing!"},
    {"TEXT_HIGH", "Value for drawing height missing!"},
    {"LY_POSITION", "Name for layer Position no. missing!"},
    {"CO_LN_POS", "Color value for 'Line-Position-no.' missing!"},
    {"CO_TXT_POS", "Color value for 'Text-Position-no.' missing!"},
    {"TXT_HIGH_POS", "Value for position no. height missing!"},
    {"LY_DIM", "Name for layer Dimensions missing!"},
    {"CO_LN_DIM", "Color value for 'Line-Dimension' missing!"},
    {"CO_TXT_DIM", "Color value for 'Dimension-Text' missing!"},
    {"TXT_HIGH_DIM", "Value for dimension height missing!"},
    {"LY_NOTATION", "Name for layer Notations missing!"},
    {"CO_LN_NOT", "Color value for 'Line-Notation' missing!"},
    {"CO_TXT_NOT", "Color value for 'Notation-Text' missing!"},
    {"TXT_HIGH_NOT", "Value for notation height missing!"},
    {"LY_WELD", "Name for layer Weld missing!"},
    {"CO_LN_WELD", "Color value for 'Line-Weld' missing!"},
    {"CO_TXT_WELD", "Color value for 'Text-Weld' missing!"},
    {"TXT_HIGH_WELD", "Value for weld height missing!"},
    {"STK_LY", "Name for layer Parts list missing!"},
    {"STK_CO_LN", "Color value for 'Line-Parts list' missing!"},
    {"STK_CO_TXT", "Color value for 'Text-Parts list' missing!"},
    {"STK_TXT_HIGH", "Value for parts list height missing!"},
    {"P_B", "Page width missing!"},
    {"P_H", "Page height missing!"},
};

/// Paints a paper-size item in three columns of equal width.
class PaperSizeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The style first draws the item without text, which gives background and selection, and the
    // three fields are then painted over it. The fields must be taken from opt.text before it is
    // cleared.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QStringList fields = TPaperSizeComboBox::ItemFields(opt.text);
        opt.text.clear();
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // An item 360 pixels wide gives columns of 120: the texts start 2, 122 and 242 pixels from
        // the left and are 116 wide, which leaves a gap between neighbours.
        const int column = opt.rect.width() / 3;
        for (int i = 0; i < fields.size() && i < 3; ++i)
            painter->drawText(QRect(opt.rect.left() + 2 + i * column, opt.rect.top(), column - 4, opt.rect.height()),
                              Qt::AlignVCenter | Qt::AlignLeft, fields.at(i));
        painter->restore();
    }
};

// Null becomes an empty text, so a missing value stays distinct from 0 and is caught by the close
// checks. Floats use the C locale and 15 significant digits, so 279.4 appears as "279.4" with a
// point, the form EditChanged parses.
QString NumberText(const QVariant &value, bool isFloat)
{
    if (value.isNull())
        return QString();
    return isFloat ? QLocale::c().toString(value.toDouble(), 'g', 15) : QString::number(value.toLongLong());
}

} // namespace

// ---- paper sizes

TPaperSizeComboBox::TPaperSizeComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // A view does not take ownership of its delegate; the combo box as parent deletes it.
    setItemDelegate(new PaperSizeDelegate(this));
}

// Splits at semicolons outside quotes and removes the quotes. The A4 entry yields three fields:
// A4, then 210 x 297mm, then 8.3 x 11.7" with one inch sign at the end. An empty text yields one
// empty field, and a quote that is never closed runs to the end of the text.
QStringList TPaperSizeComboBox::ItemFields(const QString &text)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a quoted field stands for one quote character. Its second
                // half is skipped here; otherwise it would be taken for the closing quote.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // No semicolon follows the last field, so it is added after the loop.
    fields << field;
    return fields;
}

// Draws the closed box in the same three columns as the list items, since the default painting
// would show the raw text with its quotes and semicolons. With nothing selected only the empty box
// is drawn.
void TPaperSizeComboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QStringList fields = currentIndex() >= 0 ? ItemFields(currentText()) : QStringList();
    opt.currentText.clear();
    style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &painter, this);
    const QRect box = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    const int column = box.width() / 3;
    for (int i = 0; i < fields.size() && i < 3; ++i)
        painter.drawText(QRect(box.left() + 2 + i * column, box.top(), column - 4, box.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, fields.at(i));
}

// ---- the editor

const QStringList &TFMIVS3O::LayerColumns()
{
    // AddEdit watches the focus of exactly these edits, and LayerNameProblem checks them in this
    // order. When two names clash, the column further down the list is the one reported and
    // focused.
    static const QStringList columns{QStringLiteral("LY_DWG_CONT"), QStringLiteral("LY_DWG_DASHDOT"),
                                     QStringLiteral("LY_DWG_HIDDEN"), QStringLiteral("LY_POSITION"),
                                     QStringLiteral("LY_DIM"),        QStringLiteral("STK_LY"),
                                     QStringLiteral("LY_WELD"),       QStringLiteral("LY_NOTATION")};
    return columns;
}

// Throws when the global database is not open or the table has no row; TFMIVS3::SettingsClick
// catches this and shows the text. The pages must be built before LoadBoundControls, which fills
// the edits and checks they registered.
TFMIVS3O::TFMIVS3O(QWidget *owner, int tecVersion)
    : TTravikForm(owner)
    , fTecVersion(tecVersion)
{
    setObjectName(QStringLiteral("FMIVS3O"));
    if (DM_ZAPRA_GLOBDAT == nullptr)
        throw std::runtime_error("The global database is not open.");
    fTable = &DM_ZAPRA_GLOBDAT->DXF_CFG;
    // An edit still pending on the shared table is dropped, so the editor starts from the stored
    // row.
    if (fTable->isActive() && fTable->state() != zapra::db::Dataset::State::Browse)
        fTable->cancel();

    auto *toolBar = new QFrame(this);
    toolBar->setObjectName(QStringLiteral("PanelToolBar"));
    toolBar->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(toolBar);
    bar->setContentsMargins(4, 2, 4, 2);
    Speichern = new QToolButton(toolBar);
    Speichern->setObjectName(QStringLiteral("Speichern"));
    Speichern->setToolTip(QStringLiteral("Save"));
    Speichern->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Speichern->setMinimumSize(37, 35);
    ENDE = new QToolButton(toolBar);
    ENDE->setObjectName(QStringLiteral("ENDE"));
    ENDE->setToolTip(QStringLiteral("Return to main menu"));
    ENDE->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ENDE->setMinimumSize(37, 35);
    bar->addWidget(Speichern);
    bar->addWidget(ENDE);
    bar->addStretch();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(BuildDrawingPage(), QStringLiteral("Drawing"));
    PageControl1->addTab(BuildPartListPage(), QStringLiteral("Part list"));
    PageControl1->addTab(BuildDiversePage(), QStringLiteral("Diverse"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(PageControl1, 1);

    connect(Speichern, &QToolButton::clicked, this, [this] { SpeichernClick(); });
    connect(ENDE, &QToolButton::clicked, this, [this] { close(); });
    // activated is emitted for a choice by the user and not for setCurrentIndex, so setting up the
    // box writes nothing into the row.
    connect(cbPaperSize, &QComboBox::activated, this, [this](int index) { cbPaperSizeChange(index); });
    for (TExportRadioGroup *group : {TRNNER, STUECKLISTE, RadioGroup1})
        connect(group, &TExportRadioGroup::Clicked, this, [this] { DataChanged = true; });

    SetSubTitle(QStringLiteral("DXF - Settings"));
    TTravikForm::FormCreate();
    DataChanged = false;
    InCheck4UniqueLayerName = false;
    // The table must stand on the settings row before the controls are loaded from it.
    if (!MoveToDxfCfgRow(*fTable))
        throw std::runtime_error("The DXF settings table DXF_CFG holds no row.");
    LoadBoundControls();
    // Sets the radio groups, which LoadBoundControls leaves alone, and ends with DataChanged
    // cleared.
    FormActivate();
    resize(720, 560);
}

TFMIVS3O::~TFMIVS3O()
{
    // Edits never posted do not outlive the editor.
    if (fTable != nullptr && fTable->isActive() && fTable->state() != zapra::db::Dataset::State::Browse)
        fTable->cancel();
}

// Makes the edit for one table column. The column name serves as object name, as key in fEdits and
// fNumeric, and as field name when EditChanged writes, so it must match the table exactly. P_B and
// P_H take decimals whatever `numeric` says; other numeric columns take whole numbers.
QLineEdit *TFMIVS3O::AddEdit(const QString &column, bool numeric)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(column);
    const bool isFloat = column == QLatin1String("P_B") || column == QLatin1String("P_H");
    if (isFloat) {
        auto *validator = new QDoubleValidator(0, 100000, 4, edit);
        // The validator uses the C locale because NumberText and EditChanged do. Under a system
        // locale with a decimal comma, the text "279.4" would otherwise not be accepted as a
        // number.
        validator->setLocale(QLocale::c());
        validator->setNotation(QDoubleValidator::StandardNotation);
        edit->setValidator(validator);
    } else if (numeric) {
        edit->setValidator(new QIntValidator(-2147483647, 2147483647, edit));
    }
    fEdits.insert(column, edit);
    fNumeric.insert(column, numeric || isFloat);
    // The column is captured by value: the parameter is a reference that may be gone when the
    // signal arrives.
    connect(edit, &QLineEdit::textChanged, this, [this, column](const QString &text) { EditChanged(column, text); });
    if (LayerColumns().contains(column))
        edit->installEventFilter(this);
    return edit;
}

// The object name keeps the spelling given, while the field name is upper case: "Lageplan" names
// the check box and LAGEPLAN the column.
QCheckBox *TFMIVS3O::AddCheck(const QString &column, const QString &caption)
{
    auto *check = new QCheckBox(caption, this);
    check->setObjectName(column);
    const QString field = column.toUpper();
    fChecks.insert(field, check);
    // The two drawing options change the row without counting as a change.
    const bool counts = field != QLatin1String("TAKEOUT_DIM_ONLY") && field != QLatin1String("SECOND_VIEW");
    // setChecked in LoadBoundControls emits toggled as well; without the fLoading test, loading
    // would put the table into the edit state.
    connect(check, &QCheckBox::toggled, this, [this, field, counts](bool on) {
        if (fLoading)
            return;
        EnsureEditing();
        fTable->setValue(field, on ? 1 : 0);
        if (counts)
            DataChanged = true;
    });
    return check;
}

namespace {

QGroupBox *Group(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

QWidget *TFMIVS3O::BuildDrawingPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *grid = new QGridLayout(page);

    auto *drawing = Group(page, "GroupBox5", QStringLiteral("Drawing"));
    auto *form = new QGridLayout(drawing);
    // Each pair takes two grid columns: pair 0 uses columns 0 and 1, pair 1 uses columns 2 and 3
    // for label and edit.
    const auto pair = [&](int row, int col, const QString &label, const QString &column, bool numeric) {
        form->addWidget(new QLabel(label, drawing), row, col * 2);
        QLineEdit *edit = AddEdit(column, numeric);
        // The edit sits directly in the group box and the box directly on the page. SpeichernClick
        // finds the page by going up exactly two parents, so a widget put in between would break
        // it.
        edit->setParent(drawing);
        form->addWidget(edit, row, col * 2 + 1);
    };
    pair(0, 0, QStringLiteral("Layer name 'Line continuous'"), QStringLiteral("LY_DWG_CONT"), false);
    pair(0, 1, QStringLiteral("Color"), QStringLiteral("CO_LN_CONT"), true);
    pair(1, 0, QStringLiteral("Layer name 'Line dash dot'"), QStringLiteral("LY_DWG_DASHDOT"), false);
    pair(1, 1, QStringLiteral("Color"), QStringLiteral("CO_LN_DASHDOT"), true);
    pair(2, 0, QStringLiteral("Layer name 'Line hidden'"), QStringLiteral("LY_DWG_HIDDEN"), false);
    pair(2, 1, QStringLiteral("Color"), QStringLiteral("CO_LN_HIDDEN"), true);
    pair(3, 0, QStringLiteral("Color 'Text'"), QStringLiteral("CO_TEXT"), true);
    pair(3, 1, QStringLiteral("Text height"), QStringLiteral("TEXT_HIGH"), true);
    grid->addWidget(drawing, 0, 0, 1, 2);

    // The columns must come in the order of the labels: layer name, line colour, text colour, text
    // height. The first is free text, the other three are numeric, which is what i > 0 selects.
    const auto fourBox = [&](const char *name, const QString &caption, const QStringList &columns) {
        auto *box = Group(page, name, caption);
        auto *boxForm = new QFormLayout(box);
        const QStringList labels{QStringLiteral("Layername"), QStringLiteral("Color 'Line'"),
                                 QStringLiteral("Color 'Text'"), QStringLiteral("Text height")};
        for (int i = 0; i < 4; ++i) {
            QLineEdit *edit = AddEdit(columns.at(i), i > 0);
            edit->setParent(box);
            boxForm->addRow(labels.at(i), edit);
        }
        return box;
    };
    auto *positions = fourBox("GroupBox3", QStringLiteral("Position numbers"),
                              {QStringLiteral("LY_POSITION"), QStringLiteral("CO_LN_POS"), QStringLiteral("CO_TXT_POS"),
                               QStringLiteral("TXT_HIGH_POS")});
    auto *dimensions = fourBox("GroupBox4", QStringLiteral("Dimensions"),
                               {QStringLiteral("LY_DIM"), QStringLiteral("CO_LN_DIM"), QStringLiteral("CO_TXT_DIM"),
                                QStringLiteral("TXT_HIGH_DIM")});
    QCheckBox *takeOut = AddCheck(QStringLiteral("TAKEOUT_DIM_ONLY"), QStringLiteral("Take-out Dimension only"));
    takeOut->setParent(dimensions);
    // The cast relies on fourBox giving its box a QFormLayout.
    static_cast<QFormLayout *>(dimensions->layout())->addRow(takeOut);
    grid->addWidget(positions, 1, 0);
    grid->addWidget(dimensions, 1, 1);
    auto *options = Group(page, "GroupBox9", QStringLiteral("Options"));
    auto *optionsLayout = new QVBoxLayout(options);
    QCheckBox *secondView = AddCheck(QStringLiteral("SECOND_VIEW"), QStringLiteral("2 views"));
    secondView->setParent(options);
    optionsLayout->addWidget(secondView);
    grid->addWidget(options, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget *TFMIVS3O::BuildPartListPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *grid = new QGridLayout(page);
    // The index picks both label and kind of input here too: LY_WELD at 0 is text, while
    // CO_LN_WELD at 1 accepts whole numbers only.
    const auto fourBox = [&](const char *name, const QString &caption, const QStringList &columns) {
        auto *box = Group(page, name, caption);
        auto *boxForm = new QFormLayout(box);
        const QStringList labels{QStringLiteral("Layername"), QStringLiteral("Color 'Line'"),
                                 QStringLiteral("Color 'Text'"), QStringLiteral("Text height")};
        for (int i = 0; i < 4; ++i) {
            QLineEdit *edit = AddEdit(columns.at(i), i > 0);
            edit->setParent(box);
            boxForm->addRow(labels.at(i), edit);
        }
        return box;
    };
    grid->addWidget(fourBox("GroupBox1", QStringLiteral("Notation"),
                            {QStringLiteral("LY_NOTATION"), QStringLiteral("CO_LN_NOT"), QStringLiteral("CO_TXT_NOT"),
                             QStringLiteral("TXT_HIGH_NOT")}),
                    0, 0);
    grid->addWidget(fourBox("GroupBox2", QStringLiteral("Weld"),
                            {QStringLiteral("LY_WELD"), QStringLiteral("CO_LN_WELD"), QStringLiteral("CO_TXT_WELD"),
                             QStringLiteral("TXT_HIGH_WELD")}),
                    0, 1);
    grid->addWidget(fourBox("GroupBox7", QStringLiteral("Parts list"),
                            {QStringLiteral("STK_LY"), QStringLiteral("STK_CO_LN"), QStringLiteral("STK_CO_TXT"),
                             QStringLiteral("STK_TXT_HIGH")}),
                    1, 0);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget *TFMIVS3O::BuildDiversePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto *grid = new QGridLayout(page);
    // The item index runs opposite to the version number kept in fTecVersion: item 0, "1.0",
    // stands for 1 and item 1, "2.0", stands for 0.
    RG_TEC_VER = new TExportRadioGroup(QStringLiteral("TEC Version"), {QStringLiteral("1.0"), QStringLiteral("2.0")}, 1, page);
    RG_TEC_VER->setObjectName(QStringLiteral("RG_TEC_VER"));
    // The items must stay in the order of DelimiterTexts, since their index is used to look up the
    // stored character. The semicolon, item 1, is the choice when the row holds none of them.
    TRNNER = new TExportRadioGroup(QStringLiteral("Text delimiter "),
                                   {QStringLiteral("' '"), QStringLiteral("';'"), QStringLiteral("','"),
                                    QStringLiteral("':'"), QStringLiteral("'#'"), QStringLiteral("'\"'")},
                                   3, page);
    TRNNER->setObjectName(QStringLiteral("TRNNER"));
    TRNNER->SetItemIndex(1);
    STUECKLISTE = new TExportRadioGroup(QStringLiteral("Extension parts list file"),
                                        {QStringLiteral("'.TXT'"), QStringLiteral("'.STL'")}, 2, page);
    STUECKLISTE->setObjectName(QStringLiteral("STUECKLISTE"));
    STUECKLISTE->setToolTip(LoadResString({65329, "TXT: Mit Beschriftung STL: Ohne Beschriftung der Tabelle"}));
    STUECKLISTE->SetItemIndex(0);

    auto *pageBox = Group(page, "GroupBox8", QStringLiteral("Page"));
    auto *pageLayout = new QGridLayout(pageBox);
    QLineEdit *width = AddEdit(QStringLiteral("P_B"), true);
    QLineEdit *height = AddEdit(QStringLiteral("P_H"), true);
    width->setParent(pageBox);
    height->setParent(pageBox);
    pageLayout->addWidget(width, 0, 0);
    pageLayout->addWidget(new QLabel(QStringLiteral("x"), pageBox), 0, 1);
    pageLayout->addWidget(height, 0, 2);
    pageLayout->addWidget(new QLabel(QStringLiteral("[mm]"), pageBox), 0, 3);
    cbPaperSize = new TPaperSizeComboBox(pageBox);
    cbPaperSize->setObjectName(QStringLiteral("cbPaperSize"));
    for (const PaperSize &size : PaperSizes)
        cbPaperSize->addItem(QString::fromUtf8(size.itemText));
    // Starts with no paper selected; the stored width and height are not matched against the list.
    cbPaperSize->setCurrentIndex(-1);
    cbPaperSize->setMinimumWidth(360);
    pageLayout->addWidget(cbPaperSize, 1, 0, 1, 4);

    auto *options = Group(page, "GroupBox6", QStringLiteral("Options"));
    auto *optionsLayout = new QVBoxLayout(options);
    // The first text of each pair is the check box's name and, in upper case, its table column;
    // the second is the visible caption.
    for (const auto &[column, caption] :
         {std::pair{"Lageplan", "Location plan"}, std::pair{"Vorspannung", "Pre-set"},
          std::pair{"Koordinatenkreuz", "Coordinate axis"}, std::pair{"Nordpfeil", "North direction arrow"},
          std::pair{"Ansicht", "Looking direction"}, std::pair{"Rahmen", "Frame"}, std::pair{"Option", "Use Options"}}) {
        QCheckBox *check = AddCheck(QString::fromLatin1(column), QString::fromLatin1(caption));
        check->setParent(options);
        optionsLayout->addWidget(check);
    }
    RadioGroup1 = new TExportRadioGroup(QStringLiteral("Description of line type"),
                                        {QStringLiteral("German"), QStringLiteral("English"), QStringLiteral("French")},
                                        1, page);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // Though hidden and disabled, the group still takes part: FormActivate sets it from SPRACHE,
    // FormCloseQuery checks it and SpeichernClick writes it back. English is kept when the row
    // holds an unknown language.
    RadioGroup1->SetItemIndex(1);
    RadioGroup1->setVisible(false);
    RadioGroup1->setEnabled(false);

    grid->addWidget(RG_TEC_VER, 0, 0);
    grid->addWidget(TRNNER, 0, 1);
    grid->addWidget(STUECKLISTE, 1, 0);
    grid->addWidget(pageBox, 1, 1);
    grid->addWidget(options, 2, 0);
    grid->addWidget(RadioGroup1, 2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

// setText and setChecked emit the same signals as user input. fLoading makes the handlers ignore
// them, so loading neither starts an edit of the row nor sets DataChanged.
void TFMIVS3O::LoadBoundControls()
{
    fLoading = true;
    for (auto it = fEdits.cbegin(); it != fEdits.cend(); ++it) {
        const QVariant value = fTable->value(it.key());
        const bool isFloat = it.key() == QLatin1String("P_B") || it.key() == QLatin1String("P_H");
        it.value()->setText(fNumeric.value(it.key()) ? NumberText(value, isFloat) : value.toString());
    }
    for (auto it = fChecks.cbegin(); it != fChecks.cend(); ++it)
        it.value()->setChecked(fTable->field(it.key()).asBoolean());
    fLoading = false;
}

// Starts an edit only from Browse. Later changes join the edit already under way, which lasts
// until SpeichernClick posts it or it is cancelled.
void TFMIVS3O::EnsureEditing()
{
    if (fTable->state() == zapra::db::Dataset::State::Browse)
        fTable->edit();
}

// Runs at each change of the text, so typing "25" writes 2 and then 25. An emptied number is
// stored as null, not 0. Text that is no number yet, such as a lone "-", leaves the field at its
// previous value.
void TFMIVS3O::EditChanged(const QString &column, const QString &text)
{
    if (fLoading)
        return;
    DataChanged = true;
    EnsureEditing();
    if (!fNumeric.value(column)) {
        fTable->setValue(column, text);
        return;
    }
    if (text.isEmpty()) {
        fTable->setValue(column, QVariant());
        return;
    }
    bool ok = false;
    if (column == QLatin1String("P_B") || column == QLatin1String("P_H")) {
        const double value = QLocale::c().toDouble(text, &ok);
        if (ok)
            fTable->setValue(column, value);
    } else {
        const int value = text.toInt(&ok);
        if (ok)
            fTable->setValue(column, value);
    }
}

void TFMIVS3O::FormActivate()
{
    const QString delimiter = fTable->value(QStringLiteral("TRENNER")).toString();
    // An unknown or null delimiter gives -1 and the group keeps its present item; the language
    // below is treated the same way.
    const qsizetype delimiterItem = DelimiterTexts.indexOf(delimiter);
    if (delimiterItem >= 0)
        TRNNER->SetItemIndex(int(delimiterItem));
    const qsizetype language = LineTypeLanguages.indexOf(fTable->value(QStringLiteral("SPRACHE")).toString());
    if (language >= 0)
        RadioGroup1->SetItemIndex(int(language));
    // EXTENTION true means item 0, '.TXT', and false means '.STL'; SpeichernClick stores it by the
    // same rule.
    STUECKLISTE->SetItemIndex(fTable->field(QStringLiteral("EXTENTION")).asBoolean() ? 0 : 1);
    RG_TEC_VER->SetItemIndex(fTecVersion != 0 ? 0 : 1);
    DataChanged = false;
}

void TFMIVS3O::changeEvent(QEvent *event)
{
    TTravikForm::changeEvent(event);
    // The event is sent when the window gains and when it loses activation; only the gain is of
    // interest.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Returns the message for the first problem and points problemEdit at the edit to correct, or
// returns an empty text and sets the pointer to null. For each name it checks forbidden
// characters, then the fixed layer names, then the names before it in the list. It reads the edits
// and not the row.
QString TFMIVS3O::LayerNameProblem(QLineEdit **problemEdit) const
{
    const QStringList &columns = LayerColumns();
    for (int i = 0; i < columns.size(); ++i) {
        QLineEdit *edit = fEdits.value(columns.at(i));
        const QString name = edit->text();
        *problemEdit = edit;
        for (QChar c : name)
            if (ForbiddenLayerCharacters.contains(c) || c.unicode() < 0x20)
                return QStringLiteral("Layer name of field %1 holds a character a DXF layer name cannot hold "
                                      "(< > / \\ \" : ; ? * | = `), please change")
                    .arg(columns.at(i));
        // Blanks at the ends and upper or lower case are ignored, so a name cannot pass by
        // differing from a fixed one in these alone.
        for (const char *fixed : FixedLayerNames)
            if (name.trimmed().compare(QString::fromLatin1(fixed), Qt::CaseInsensitive) == 0)
                return QStringLiteral("Layer name of field %1 is the name of the layer %2 the program writes itself, "
                                      "please change")
                    .arg(columns.at(i), QString::fromLatin1(fixed));
        // Looking only at earlier columns compares each pair once, 28 pairs for the eight names.
        // Two empty names count as identical too.
        for (int j = 0; j < i; ++j)
            if (name.trimmed().compare(fEdits.value(columns.at(j))->text().trimmed(), Qt::CaseInsensitive) == 0)
                return QStringLiteral("Layer name of field %1 is identical with layer name of field %2, please change")
                    .arg(columns.at(i), columns.at(j));
    }
    *problemEdit = nullptr;
    return QString();
}

// Returns true only after the row was posted. FormCloseQuery passes the result on, so a refused or
// failed save keeps the editor open.
bool TFMIVS3O::SpeichernClick()
{
    QLineEdit *problemEdit = nullptr;
    const QString problem = LayerNameProblem(&problemEdit);
    if (!problem.isEmpty()) {
        FormMsgErrorOk(this, problem);
        if (problemEdit != nullptr) {
            // Goes from the edit to its group box and on to the tab page. The page must be brought
            // to the front first, as an edit on a hidden page cannot show the focus.
            PageControl1->setCurrentWidget(problemEdit->parentWidget()->parentWidget());
            problemEdit->setFocus();
        }
        return false;
    }
    try {
        // Needed even when no edit or check box was touched, because the radio choices are written
        // only now and the table must be in the edit state for that.
        EnsureEditing();
        const int delimiter = TRNNER->ItemIndex();
        if (delimiter >= 0 && delimiter < DelimiterTexts.size())
            fTable->setValue(QStringLiteral("TRENNER"), DelimiterTexts.at(delimiter));
        const int language = RadioGroup1->ItemIndex();
        if (language >= 0 && language < LineTypeLanguages.size())
            fTable->setValue(QStringLiteral("SPRACHE"), LineTypeLanguages.at(language));
        fTable->setValue(QStringLiteral("EXTENTION"), STUECKLISTE->ItemIndex() == 0 ? 1 : 0);
        // When this throws, DataChanged and fTecVersion stay as they were and the typed values
        // remain in the controls for another try.
        fTable->post();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        return false;
    }
    // Taken over only after the post, so TecVersion() reports a new choice only if it was saved.
    fTecVersion = RG_TEC_VER->ItemIndex() == 1 ? 0 : 1;
    DataChanged = false;
    return true;
}

// The index is used directly in PaperSizes, whose order the combo box items follow. Index 1,
// Letter, puts 279.4 into P_B and 215.9 into P_H.
void TFMIVS3O::cbPaperSizeChange(int index)
{
    if (index < 0 || index >= int(std::size(PaperSizes)))
        return;
    EnsureEditing();
    fTable->setValue(QStringLiteral("P_B"), PaperSizes[index].width);
    fTable->setValue(QStringLiteral("P_H"), PaperSizes[index].height);
    // A changed text runs EditChanged, which sets DataChanged. Picking the size already shown
    // changes no text and so does not count as a modification.
    fEdits.value(QStringLiteral("P_B"))->setText(NumberText(PaperSizes[index].width, true));
    fEdits.value(QStringLiteral("P_H"))->setText(NumberText(PaperSizes[index].height, true));
}

// Early check when the user leaves a layer name. It compares the texts exactly; the comparison
// without regard to case and outer blanks follows in LayerNameProblem at save and close.
void TFMIVS3O::LayerEditExit(QLineEdit *edit)
{
    if (InCheck4UniqueLayerName)
        return;
    // The message box and setFocus below move the focus and can cause further FocusOut events.
    // Without the flag two equal names could raise one message after another.
    InCheck4UniqueLayerName = true;
    struct Clear
    {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{InCheck4UniqueLayerName};
    const QString own = edit->objectName();
    const QString value = edit->text();
    for (const QString &column : LayerColumns()) {
        if (column == own)
            continue;
        if (fEdits.value(column)->text() == value) {
            MsgErrorOk(QStringLiteral("Layer name of field %1 is identical with layer name of field %2, please change")
                           .arg(own, column));
            edit->setFocus();
            return;
        }
    }
}

bool TFMIVS3O::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit != nullptr && LayerColumns().contains(edit->objectName()))
            LayerEditExit(edit);
    }
    // The event is passed on and not consumed here, because the line edit has to process its loss
    // of focus itself.
    return TTravikForm::eventFilter(watched, event);
}

// True lets the editor close. Missing values are reported first, then groups without a choice,
// then layer name problems, and only a complete form gets the question about saving. These checks
// run even if nothing was changed, so an incomplete row cannot be left by simply closing.
bool TFMIVS3O::FormCloseQuery()
{
    // Climbs from the control until a widget is found that is a tab page. This works for edits
    // inside a group box as well as for the radio groups, which sit directly on the page.
    const auto refuse = [this](QWidget *control, const QString &message) {
        FormMsgErrorOk(this, message);
        for (QWidget *w = control; w != nullptr; w = w->parentWidget())
            if (PageControl1->indexOf(w) >= 0) {
                PageControl1->setCurrentWidget(w);
                break;
            }
        control->setFocus();
        return false;
    };
    for (const CloseCheck &check : CloseChecks) {
        QLineEdit *edit = fEdits.value(QString::fromLatin1(check.column));
        if (edit->text().isEmpty())
            return refuse(edit, QString::fromLatin1(check.message));
    }
    if (TRNNER->ItemIndex() < 0)
        return refuse(TRNNER, QStringLiteral("Select delimiter for text!"));
    if (STUECKLISTE->ItemIndex() < 0)
        return refuse(STUECKLISTE, QStringLiteral("Select file extension for parts list file!"));
    if (RadioGroup1->ItemIndex() < 0)
        return refuse(RadioGroup1, QStringLiteral("Select name for line type!"));
    QLineEdit *problemEdit = nullptr;
    const QString problem = LayerNameProblem(&problemEdit);
    if (!problem.isEmpty())
        return refuse(problemEdit, problem);
    // Yes makes closing depend on the save succeeding. No goes on to the cancel below, which
    // brings back the stored row.
    if (DataChanged) {
        if (FormMsgConfirmYesNo(this, QStringLiteral("Store modifications?")) == mrYes)
            return SpeichernClick();
    }
    // What was not saved is discarded: the export reads the row.
    if (fTable->state() != zapra::db::Dataset::State::Browse)
        fTable->cancel();
    return true;
}

void TFMIVS3O::closeEvent(QCloseEvent *event)
{
    // The ENDE button and Escape both call close() and so arrive here; ignoring the event keeps
    // the editor open.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    TTravikForm::closeEvent(event);
}

void TFMIVS3O::keyPressEvent(QKeyEvent *event)
{
    // Only F10 alone prints the window; with a modifier key it goes to the base class.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        PrintWindowImage(this);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TTravikForm::keyPressEvent(event);
}

#include "moc_MIVS3O.cpp"
