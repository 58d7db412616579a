/*
 * Builds the tabbed import options dialog and moves values between its controls and the global
 * ImpOpt_ variables. ShowImportOptions creates the dialog, loads the variables into it, centres it
 * on a point and runs it; the Ok button stores the values back and closes only if they could be
 * read. Group boxes carry their choice as an item index, so the order of their items must match
 * the mappings in the load and store functions. Lengths are held in millimetres and have two edits
 * each, one metric and one for feet and inches, of which the unit flag in KFields shows one.
 */
#include "import/gui/ImportOptionsForm.h"
#include "common/LanguageModules.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/TRAVIKGroupBox.h"
#include "TRAVIK_PACKAGE/TravikPictures.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/NumberText.h"
#include "common/gui/FormUtils.h"
#include "data/store/KFields.h"
#include "import/ImportOpt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Makes a group with its first item selected. The items have to be set before the height is
// computed, because the buttons are looked up as children of the group.
TTRAVIKGroupBox *radioGroup(QWidget *parent, const char *name, const QString &caption, const QStringList &items)
{
    auto *group = new TTRAVIKGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setTitle(caption);
    group->SetItems(items);
    group->SetItemIndex(0);
    // The group places its buttons itself and tells the layout no size: a
    // layout short of room squeezed the items over each other. Each item
    // keeps the height of its button below the title.
    int itemHeight = 0;
    for (auto *button : group->findChildren<QRadioButton *>())
        itemHeight = std::max(itemHeight, button->sizeHint().height());
    // With a font height of 16 and two buttons 20 high this gives 16 + 8 + 2 * 20 = 64 pixels. The
    // tallest button counts for every item.
    group->setMinimumHeight(group->fontMetrics().height() + 8 + static_cast<int>(items.size()) * itemHeight);
    return group;
}

// Index 0 must stay the point and index 1 the comma: loading and storing translate by position and
// not by caption.
QStringList decimalItems() { return {QStringLiteral("Point (.)"), QStringLiteral("Comma (,)")}; }
// The same rule holds here, with index 0 for the semicolon and index 1 for the colon.
QStringList fieldItems() { return {QStringLiteral("Semicolon (;)"), QStringLiteral("Colon (:)")}; }

/// A separator page: the two disabled groups (and what the caller adds).
QVBoxLayout *separatorPage(QWidget *page, TTRAVIKGroupBox *&decimal, const char *decimalName,
                           TTRAVIKGroupBox **field, const char *fieldName)
{
    auto *layout = new QVBoxLayout(page);
    decimal = radioGroup(page, decimalName, QStringLiteral("Decimal point type"), decimalItems());
    // Disabling only stops the user from changing the group. Its index is still set on loading and
    // read on storing.
    decimal->SetEnabled(false);
    layout->addWidget(decimal);
    // A null field means that the page has no field separator group, as on the Excel page.
    if (field) {
        *field = radioGroup(page, fieldName, QStringLiteral("Fields separated by"), fieldItems());
        (*field)->SetEnabled(false);
        layout->addWidget(*field);
    }
    // Handed back so that the caller can put further controls above or below the groups.
    return layout;
}

/// Feet, "'-", inches with three decimals and the inch mark.
QString feetInchText(double mm)
{
    // For 2500 mm this is 8 feet; the remaining 61.6 mm are 2.4252 inches, rounded to 2.425, so
    // the text reads 8'-2.425" where the system's decimal separator is a point.
    const double feet = std::trunc(mm / 304.8);
    const double inches = (mm - feet * 304.8) / 25.4;
    // Rounded to three decimals, written as a general number (6.74, not 6.740).
    const double rounded = zapra::FixedPointText(inches, 3).toDouble();
    return QString::number(static_cast<qint64>(feet)) + QStringLiteral("'-") +
           zapra::GeneralFloatText(rounded, SystemDecimalSeparator()) + QLatin1Char('"');
}

QString metricText(double mm) { return zapra::GeneralFloatText(mm, SystemDecimalSeparator()); }

// Besides enabling or disabling the edit, gives it the program's button colour as background while
// it is disabled. The colours are taken from the program palette and not from the edit, so
// repeated calls always find the proper normal background again.
void setEditEnabled(QWidget *edit, bool enabled)
{
    edit->setEnabled(enabled);
    QPalette palette = edit->palette();
    const QPalette program = QGuiApplication::palette();
    palette.setColor(QPalette::Base, program.color(enabled ? QPalette::Base : QPalette::Button));
    edit->setPalette(palette);
}

// Marks input that cannot be read. The store function catches just this type and shows its text to
// the user, so what() has to be a readable message.
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads a number written with the system's decimal separator and throws ConversionError for
// anything else, including empty text.
double decimalOf(const QString &text)
{
    double value = 0.0;
    QString t = text.trimmed();
    const QChar point = SystemDecimalSeparator();
    // Where the separator is a comma, a point is refused: "3,5" gives 3.5 but "3.5" is an error.
    // Without this test the point would pass, as the text is parsed in the C locale below.
    bool ok = !t.isEmpty() && (point == QLatin1Char('.') || !t.contains(QLatin1Char('.')));
    if (ok) {
        t.replace(point, QLatin1Char('.'));
        value = QLocale::c().toDouble(t, &ok);
    }
    // The finite test is needed because words such as "inf" and "nan" can be parsed as numbers.
    if (!ok || !std::isfinite(value))
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
    return value;
}

// Gives the length in whole millimetres. An exception from the edit and a negative value both end
// in one ConversionError quoting the typed text; zero is accepted.
double lengthOf(TUncHoehe *edit)
{
    int mm = -1;
    try {
        mm = edit->Value();
    } catch (const std::exception &) {
        mm = -1;
    }
    if (mm < 0)
        throw ConversionError(QStringLiteral("'%1' is not a valid length").arg(edit->text()).toStdString());
    return mm;
}

} // namespace

// Creates the controls, connects them and sets their first state from KFields. The length edits
// and symbols stay empty here, so LoadImportOptionsToDialog has to run before the dialog is used.
TFImportOptions::TFImportOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FImportOptions"));
    setWindowTitle(QStringLiteral("Import Options"));
    auto *main = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    main->addWidget(PageControl1);

    // Page "Default".
    TabGeneral = new QWidget;
    TabGeneral->setObjectName(QStringLiteral("TabGeneral"));
    auto *general = new QGridLayout(TabGeneral);
    PanelUNC = new QGroupBox(QStringLiteral("Set the symbols for feet and inch"), TabGeneral);
    PanelUNC->setObjectName(QStringLiteral("PanelUNC"));
    auto *unc = new QGridLayout(PanelUNC);
    CBuncValues = new QCheckBox(LoadResString({65300, "Einheitensystem ist UNC"}), PanelUNC);
    CBuncValues->setObjectName(QStringLiteral("CBuncValues"));
    Efeetsym = new QLineEdit(PanelUNC);
    Efeetsym->setObjectName(QStringLiteral("Efeetsym"));
    Efeetsym->setToolTip(QStringLiteral("Enter symbol string for feets"));
    Einchsym = new QLineEdit(PanelUNC);
    Einchsym->setObjectName(QStringLiteral("Einchsym"));
    Einchsym->setToolTip(QStringLiteral("Enter symbol string for inches"));
    Label11 = new QLabel(PanelUNC);
    Label11->setObjectName(QStringLiteral("Label11"));
    unc->addWidget(CBuncValues, 0, 0, 1, 2);
    unc->addWidget(new QLabel(QStringLiteral("Feet symbol:"), PanelUNC), 1, 0);
    unc->addWidget(Efeetsym, 1, 1);
    unc->addWidget(new QLabel(QStringLiteral("Inch symbol:"), PanelUNC), 2, 0);
    unc->addWidget(Einchsym, 2, 1);
    unc->addWidget(new QLabel(QStringLiteral("Attention:"), PanelUNC), 3, 0);
    unc->addWidget(new QLabel(QStringLiteral("Example :"), PanelUNC), 4, 0);
    unc->addWidget(Label11, 4, 1);

    PanelHeight = new QGroupBox(QStringLiteral("Headroom dimension"), TabGeneral);
    PanelHeight->setObjectName(QStringLiteral("PanelHeight"));
    auto *height = new QHBoxLayout(PanelHeight);
    CBdefHeight = new QCheckBox(QStringLiteral("Use default"), PanelHeight);
    CBdefHeight->setObjectName(QStringLiteral("CBdefHeight"));
    CBdefHeight->setToolTip(QStringLiteral("Use default height, if differences and Elevations are Zero"));
    EdefHeight = new QLineEdit(PanelHeight);
    EdefHeight->setObjectName(QStringLiteral("EdefHeight"));
    // Stands beside the metric edit in the same row. The end of the constructor hides one of the
    // two, so they never appear together.
    EdefHeight_Unc = new TUncHoehe(PanelHeight);
    EdefHeight_Unc->setObjectName(QStringLiteral("EdefHeight_Unc"));
    EdefHeight_Unc->setMaxLength(12);
    LabelHeightMm = new QLabel(QStringLiteral("[mm]"), PanelHeight);
    height->addWidget(CBdefHeight);
    height->addWidget(EdefHeight);
    height->addWidget(EdefHeight_Unc);
    height->addWidget(LabelHeightMm);

    PanelWidth = new QGroupBox(QStringLiteral("Width or pin to pin dimension"), TabGeneral);
    PanelWidth->setObjectName(QStringLiteral("PanelWidth"));
    auto *width = new QGridLayout(PanelWidth);
    CBdefWidth = new QCheckBox(QStringLiteral("Use default"), PanelWidth);
    CBdefWidth->setObjectName(QStringLiteral("CBdefWidth"));
    CBdefWidth->setToolTip(QStringLiteral("Use default width for trapezes and vert. clamps, if width is Zero"));
    // The first item must stay "Fixed width", because index 0 is stored as ImpOpt_FixedWidth being
    // true.
    RGwidthType = radioGroup(PanelWidth, "RGwidthType", QStringLiteral("Width type"),
                             {QStringLiteral("Fixed width"), QStringLiteral("Width plus pipediameter")});
    EdefWidth = new QLineEdit(PanelWidth);
    EdefWidth->setObjectName(QStringLiteral("EdefWidth"));
    EdefWidth_UNC = new TUncHoehe(PanelWidth);
    EdefWidth_UNC->setObjectName(QStringLiteral("EdefWidth_UNC"));
    EdefWidth_UNC->setMaxLength(12);
    LabelWidthMm = new QLabel(QStringLiteral("[mm]"), PanelWidth);
    width->addWidget(CBdefWidth, 0, 0);
    width->addWidget(RGwidthType, 1, 0, 1, 3);
    width->addWidget(EdefWidth, 0, 1);
    // Shares its grid cell with the metric edit above, which works because only one of them is
    // visible.
    width->addWidget(EdefWidth_UNC, 0, 1);
    width->addWidget(LabelWidthMm, 0, 2);

    // The item order matters again: index 0 is stored as clamp type 48 and index 1 as 46. The
    // picture names are listed in the order of the items.
    GroupBoxVertical = radioGroup(TabGeneral, "GroupBoxVertical", QStringLiteral("Vertical Pipe clamp"),
                                  {LoadResString({65301, "Rundnocken"}), LoadResString({65302, "Knaggen"})});
    GroupBoxVertical->setToolTip(QStringLiteral("Select default type of vertical clamps"));
    GroupBoxVertical->SetPictureResourceNames({QStringLiteral("Typ47_bmp"), QStringLiteral("Typ46_bmp")});
    CBwithExtention = new QCheckBox(QStringLiteral("Spring support with extention"), TabGeneral);
    CBwithExtention->setObjectName(QStringLiteral("CBwithExtention"));
    general->addWidget(PanelUNC, 0, 0);
    general->addWidget(PanelHeight, 1, 0);
    general->addWidget(PanelWidth, 2, 0);
    general->addWidget(GroupBoxVertical, 0, 1, 2, 1);
    general->addWidget(CBwithExtention, 2, 1);
    PageControl1->addTab(TabGeneral, QStringLiteral("Default"));

    // Page "Excel".
    TabExcel = new QWidget;
    TabExcel->setObjectName(QStringLiteral("TabExcel"));
    QVBoxLayout *excel = separatorPage(TabExcel, RGexcelDecSep, "RGexcelDecSep", nullptr, nullptr);
    CBactiveSheet = new QComboBox(TabExcel);
    CBactiveSheet->setObjectName(QStringLiteral("CBactiveSheet"));
    for (int i = 1; i <= 10; ++i)
        CBactiveSheet->addItem(QString::number(i));
    // Allows sheet numbers beyond the ten listed. The text may therefore be anything, and storing
    // checks that it is an integer.
    CBactiveSheet->setEditable(true);
    CBexcelFirstLine = new QCheckBox(QStringLiteral("Use first row of data as field names"), TabExcel);
    CBexcelFirstLine->setObjectName(QStringLiteral("CBexcelFirstLine"));
    // Inserting at positions 0 to 2 puts these above the decimal group, which separatorPage has
    // already added.
    excel->insertWidget(0, new QLabel(QStringLiteral("Active Sheet number"), TabExcel));
    excel->insertWidget(1, CBactiveSheet);
    excel->insertWidget(2, CBexcelFirstLine);
    PageControl1->addTab(TabExcel, QStringLiteral("Excel"));

    TabAlias = new QWidget;
    TabAlias->setObjectName(QStringLiteral("TabAlias"));
    // The group members are passed by reference and by address, and separatorPage assigns them;
    // before this call they point to nothing usable.
    separatorPage(TabAlias, RGaliasDecSep, "RGaliasDecSep", &RGaliasfieldSep, "RGaliasfieldSep");
    PageControl1->addTab(TabAlias, QStringLiteral("IsoGen (Intergraph)"));
    TabSigma = new QWidget;
    TabSigma->setObjectName(QStringLiteral("TabSigma"));
    separatorPage(TabSigma, RGsigmaDecSep, "RGsigmaDecSep", &RGsigmaFieldSep, "RGsigmaFieldSep");
    PageControl1->addTab(TabSigma, QStringLiteral("Rohr2 (Sigma)"));
    AutoPipe = new QWidget;
    AutoPipe->setObjectName(QStringLiteral("AutoPipe"));
    separatorPage(AutoPipe, RGbentleyDecSep, "RGbentleyDecSep", &RGbentleyFieldSep, "RGbentleyFieldSep");
    PageControl1->addTab(AutoPipe, QStringLiteral("AutoPipe (Bentley)"));

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *caesar = new QVBoxLayout(TabSheet1);
    caesar->addWidget(new QLabel(QStringLiteral(u"ZAPRA support configuration n° as default :"), TabSheet1));
    EconfigNo = new TIntegerEdit(TabSheet1);
    EconfigNo->setObjectName(QStringLiteral("EconfigNo"));
    EconfigNo->SetDigits(0);
    EconfigNo->SetMax(100);
    caesar->addWidget(EconfigNo);
    caesar->addWidget(new QLabel(QStringLiteral("Please check global coordinates for offset"), TabSheet1));
    // Index 1, the second item, stands for ImpOpt_CaesarAxialLateral being true.
    RG_CaesarVersion = radioGroup(TabSheet1, "RG_CaesarVersion", QStringLiteral("Movements"),
                                  {QStringLiteral("vertical + horizontal"), QStringLiteral("vertical + axial + lateral")});
    caesar->addWidget(RG_CaesarVersion);
    PageControl1->addTab(TabSheet1, QStringLiteral("Caesar II (Intergraph)"));

    TabText = new QWidget;
    TabText->setObjectName(QStringLiteral("TabText"));
    QVBoxLayout *text = separatorPage(TabText, RGtextDecSep, "RGtextDecSep", &RGtextFieldSep, "RGtextFieldSep");
    CBtextFirstLine = new QCheckBox(QStringLiteral("Use first row of data as field names"), TabText);
    CBtextFirstLine->setObjectName(QStringLiteral("CBtextFirstLine"));
    text->addWidget(CBtextFirstLine);
    PageControl1->addTab(TabText, QStringLiteral("Text file"));
    // Every page's title readable at once (no scroll arrows cutting the
    // last ones) where the screen has the room.
    const int tabsWidth = PageControl1->tabBar()->sizeHint().width() + 8;
    const QRect screen = AvailableScreenArea(this);
    // If the tabs need 768 pixels, a 1920 pixel screen grants them all, while a 700 pixel screen
    // limits the width to 660.
    PageControl1->setMinimumWidth(screen.isEmpty() ? tabsWidth : std::min(tabsWidth, screen.width() - 40));

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    main->addLayout(buttons);

    // The dialog closes only after a successful store. After an error it stays open with the input
    // kept, so the user can correct it.
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (StoreImportOptionsFromDialog(*this))
            accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // The toggled signal also comes when code changes a box, so loading the options updates the
    // edits too. It is not sent when the state stays the same, hence the direct calls to
    // UpdateEnabling elsewhere.
    connect(CBuncValues, &QCheckBox::toggled, this, &TFImportOptions::UpdateEnabling);
    connect(CBdefHeight, &QCheckBox::toggled, this, &TFImportOptions::UpdateEnabling);
    connect(CBdefWidth, &QCheckBox::toggled, this, &TFImportOptions::UpdateEnabling);
    // As textChanged is also sent for setText, the example follows both typing and loading.
    connect(Efeetsym, &QLineEdit::textChanged, this, &TFImportOptions::UpdateExample);
    connect(Einchsym, &QLineEdit::textChanged, this, &TFImportOptions::UpdateExample);
    // The support record's flag changes at once, also when the dialog is
    // then cancelled.
    connect(CBwithExtention, &QCheckBox::clicked, this, [this] { KFields.K_ZUG_DRUCK_KZ = CBwithExtention->isChecked(); });

    // Creation: clamp group enabled, check boxes cleared, the record's flags.
    GroupBoxVertical->SetEnabled(true);
    CBuncValues->setChecked(false);
    CBdefHeight->setChecked(false);
    CBdefWidth->setChecked(false);
    // Does not write back to KFields, because the handler above listens to clicked, which
    // setChecked does not send.
    CBwithExtention->setChecked(KFields.K_ZUG_DRUCK_KZ);
    // Chooses the visible edit of each pair. Storing reads the same flag again to decide which
    // edit to parse, so it must not change while the dialog is open.
    const bool imperial = KFields.K_EINH_KZ;
    EdefHeight->setVisible(!imperial);
    LabelHeightMm->setVisible(!imperial);
    EdefWidth->setVisible(!imperial);
    LabelWidthMm->setVisible(!imperial);
    EdefHeight_Unc->setVisible(imperial);
    EdefWidth_UNC->setVisible(imperial);
    // Set as soon as a dialog is constructed, and not undone by Cancel.
    ImpOpt_LoadIsCold = KFields.K_KALWAR_KZ;
    // Needed because the boxes start unchecked: setting them to false sends no signal, and the
    // edits would stay enabled.
    UpdateEnabling();
}

// Shows how an entry looks with the current symbols: with ' for feet and " for inches the label
// reads 8'10".
void TFImportOptions::UpdateExample()
{
    Label11->setText(QStringLiteral("8") + Efeetsym->text() + QStringLiteral("10") + Einchsym->text());
}

// Ties each edit to its check box. Both edits of a unit pair are switched, so it need not know
// which one is visible.
void TFImportOptions::UpdateEnabling()
{
    setEditEnabled(Efeetsym, CBuncValues->isChecked());
    setEditEnabled(Einchsym, CBuncValues->isChecked());
    setEditEnabled(EdefHeight, CBdefHeight->isChecked());
    setEditEnabled(EdefHeight_Unc, CBdefHeight->isChecked());
    setEditEnabled(EdefWidth, CBdefWidth->isChecked());
    setEditEnabled(EdefWidth_UNC, CBdefWidth->isChecked());
    RGwidthType->SetEnabled(CBdefWidth->isChecked());
}

// The constructor leaves the example label empty, so it is filled here even if no symbol was
// edited or loaded before the dialog appears.
void TFImportOptions::showEvent(QShowEvent *event)
{
    UpdateExample();
    QDialog::showEvent(event);
}

// Fills the controls from the global options, the counterpart of StoreImportOptionsFromDialog. An
// option added to one of them needs its line in the other, or it is lost or reset on the way.
void LoadImportOptionsToDialog(TFImportOptions &d)
{
    d.CBdefHeight->setChecked(ImpOpt_UseDefaultHeight);
    // Both unit versions are filled from the same millimetre value, whichever one is shown.
    d.EdefHeight->setText(metricText(ImpOpt_DefaultHeight));
    d.EdefHeight_Unc->setText(feetInchText(ImpOpt_DefaultHeight));
    d.CBdefWidth->setChecked(ImpOpt_UseDefaultWidth);
    d.RGwidthType->SetItemIndex(ImpOpt_FixedWidth ? 0 : 1);
    d.EdefWidth->setText(metricText(ImpOpt_DefaultWidth));
    d.EdefWidth_UNC->setText(feetInchText(ImpOpt_DefaultWidth));
    // Only 46 selects the second item. Other values show the first one and are stored as 48 on Ok.
    d.GroupBoxVertical->SetItemIndex(ImpOpt_VertClampType == 46 ? 1 : 0);
    d.CBuncValues->setChecked(ImpOpt_FeetInchInput);
    d.Efeetsym->setText(ImpOpt_FeetSymbol);
    d.Einchsym->setText(ImpOpt_InchSymbol);
    d.CBexcelFirstLine->setChecked(ImpOpt_ExcelFieldNamesInFirstRow);
    // Works for numbers missing from the list as well, since an editable combo box takes the text
    // itself: sheet 25 is simply shown as 25.
    d.CBactiveSheet->setCurrentText(QString::number(ImpOpt_ExcelSheetNo));
    // Anything but a point counts as a comma here, and in the next line anything but a semicolon
    // counts as a colon. Storing then writes that character back.
    const auto decimal = [](QChar c) { return c == QLatin1Char('.') ? 0 : 1; };
    const auto field = [](QChar c) { return c == QLatin1Char(';') ? 0 : 1; };
    d.RGexcelDecSep->SetItemIndex(decimal(ImpOpt_ExcelDecimalSeparator));
    d.RGaliasDecSep->SetItemIndex(decimal(ImpOpt_AliasDecimalSeparator));
    d.RGsigmaDecSep->SetItemIndex(decimal(ImpOpt_SigmaDecimalSeparator));
    d.RGbentleyDecSep->SetItemIndex(decimal(ImpOpt_BentleyDecimalSeparator));
    d.RGtextDecSep->SetItemIndex(decimal(ImpOpt_TextDecimalSeparator));
    d.RGaliasfieldSep->SetItemIndex(field(ImpOpt_AliasFieldSeparator));
    d.RGsigmaFieldSep->SetItemIndex(field(ImpOpt_SigmaFieldSeparator));
    d.RGbentleyFieldSep->SetItemIndex(field(ImpOpt_BentleyFieldSeparator));
    d.RGtextFieldSep->SetItemIndex(field(ImpOpt_TextFieldSeparator));
    d.CBtextFirstLine->setChecked(ImpOpt_TextFieldNamesInFirstRow);
    d.EconfigNo->setText(ImpOpt_CaesarConfigNo);
    d.RG_CaesarVersion->SetItemIndex(ImpOpt_CaesarAxialLateral ? 1 : 0);
    // Called directly because a check box that already had the loaded state has sent no signal.
    d.UpdateEnabling();
    d.UpdateExample();
}

// Works in two steps: first the values that can fail are parsed into local variables, then all
// options are assigned. On an error the message is shown, false is returned and no ImpOpt_
// variable has changed. Parsing added later belongs in the try block.
bool StoreImportOptionsFromDialog(TFImportOptions &d)
{
    double height = 0.0;
    double width = 0.0;
    int sheet = 0;
    try {
        const bool imperial = KFields.K_EINH_KZ;
        // Read whether or not the default is switched on, so a disabled edit has to hold a valid
        // value too. The unit flag picks the edit the user can see.
        height = imperial ? lengthOf(d.EdefHeight_Unc) : decimalOf(d.EdefHeight->text());
        width = imperial ? lengthOf(d.EdefWidth_UNC) : decimalOf(d.EdefWidth->text());
        bool ok = false;
        // Uses the text and not the list index, because a number may have been typed. Empty text
        // and words fail the conversion.
        sheet = d.CBactiveSheet->currentText().trimmed().toInt(&ok);
        if (!ok)
            throw ConversionError(
                QStringLiteral("'%1' is not a valid integer value").arg(d.CBactiveSheet->currentText()).toStdString());
    } catch (const ConversionError &error) {
        MsgErrorOk(QString::fromStdString(error.what()));
        return false;
    }

    ImpOpt_UseDefaultHeight = d.CBdefHeight->isChecked();
    ImpOpt_DefaultHeight = height;
    ImpOpt_UseDefaultWidth = d.CBdefWidth->isChecked();
    ImpOpt_FixedWidth = d.RGwidthType->ItemIndex() == 0;
    ImpOpt_DefaultWidth = width;
    // Reverses the mapping used on loading: the second item gives 46, the first 48.
    ImpOpt_VertClampType = d.GroupBoxVertical->ItemIndex() != 0 ? 46 : 48;
    ImpOpt_FeetInchInput = d.CBuncValues->isChecked();
    ImpOpt_FeetSymbol = d.Efeetsym->text();
    ImpOpt_InchSymbol = d.Einchsym->text();
    ImpOpt_ExcelFieldNamesInFirstRow = d.CBexcelFirstLine->isChecked();
    ImpOpt_ExcelSheetNo = sheet;
    // Translates the item index back into the separator, 0 into a point and anything else into a
    // comma. It must mirror the lambda of the same name in the load function.
    const auto decimal = [](const TTRAVIKGroupBox *g) { return g->ItemIndex() != 0 ? QLatin1Char(',') : QLatin1Char('.'); };
    const auto field = [](const TTRAVIKGroupBox *g) { return g->ItemIndex() != 0 ? QLatin1Char(':') : QLatin1Char(';'); };
    ImpOpt_ExcelDecimalSeparator = decimal(d.RGexcelDecSep);
    ImpOpt_AliasDecimalSeparator = decimal(d.RGaliasDecSep);
    ImpOpt_SigmaDecimalSeparator = decimal(d.RGsigmaDecSep);
    ImpOpt_BentleyDecimalSeparator = decimal(d.RGbentleyDecSep);
    ImpOpt_TextDecimalSeparator = decimal(d.RGtextDecSep);
    ImpOpt_AliasFieldSeparator = field(d.RGaliasfieldSep);
    ImpOpt_SigmaFieldSeparator = field(d.RGsigmaFieldSep);
    ImpOpt_BentleyFieldSeparator = field(d.RGbentleyFieldSep);
    ImpOpt_TextFieldSeparator = field(d.RGtextFieldSep);
    ImpOpt_TextFieldNamesInFirstRow = d.CBtextFirstLine->isChecked();
    // Kept as text, just as it was loaded, with no conversion that could fail.
    ImpOpt_CaesarConfigNo = d.EconfigNo->text();
    ImpOpt_CaesarAxialLateral = d.RG_CaesarVersion->ItemIndex() != 0;
    return true;
}

// Runs the dialog modally with its centre on the given point, which is in screen coordinates as
// the dialog has no parent.
void ShowImportOptions(const QPoint &point)
{
    TFImportOptions dialog;
    LoadImportOptionsToDialog(dialog);
    // Must come before the move, which needs the final size: for the point (800, 600) and a dialog
    // of 700 x 500 the corner goes to (450, 350).
    dialog.adjustSize();
    dialog.move(point.x() - dialog.width() / 2, point.y() - dialog.height() / 2);
    dialog.PageControl1->setCurrentWidget(dialog.TabGeneral);
    // The result is not needed, because the Ok handler has already stored the options before it
    // accepts.
    dialog.exec();
}

#include "moc_ImportOptionsForm.cpp"
