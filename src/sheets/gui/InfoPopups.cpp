/*
 * Shows a support's design data in popup menus and lets the user edit its project texts. The
 * global KFields record is the single source: the fill routines format its metric values into menu
 * texts in the chosen units, and an edit writes back to it before the texts are built again. Menu
 * items are found by object name when they are filled, but by their position when they are
 * clicked, so names and order both have to match the lists in the constructor. The menus do not
 * follow KFields by themselves; a fill routine has to run after the record changes.
 */
#include "sheets/gui/InfoPopups.h"

#include "common/LanguageModules.h"

#include "common/ArrayOfChar.h"
#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/config/uSettings.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "sheets/gui/SmallEditDialogs.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// Takes all N characters, since the field has a fixed length and no terminator to stop at.
// Trailing blanks therefore stay in the result and appear in the menu text and in the edit dialog.
template <std::size_t N>
QString FieldChars(const TFixedChars<N> &field)
{
    return QString::fromUtf16(field.data(), static_cast<qsizetype>(N));
}

// Blanks the whole field first, so that a shorter text leaves nothing of the old one behind;
// characters beyond N are dropped. With N = 4, "AB" is stored as "AB" and two blanks, and "ABCDE"
// as "ABCD".
template <std::size_t N>
void PutChars(TFixedChars<N> &field, const QString &text)
{
    field = BlankChars<N>();
    for (qsizetype i = 0; i < text.size() && i < static_cast<qsizetype>(N); ++i)
        field[static_cast<std::size_t>(i)] = text[i].unicode();
}

// Goes from kN to kilograms-force and then to pounds: 10 kN is about 1019.4 kg, which is about
// 2247.3 lbs.
double Lbs(double kN) { return kN / 0.4536 / 9.81 * 1000.0; }
double Kg(double kN) { return kN * 1000.0 / 9.81; }
double Inch(double mm) { return mm / 25.4; }
double Fahrenheit(double celsius) { return celsius * 1.8 + 32.0; }

// Builds a popup owned by `owner`, so Qt deletes it with the window. An empty string in the list
// becomes a separator, which still takes up a position in actions() and so counts in the index
// that Info1Click works with.
QMenu *Menu(QWidget *owner, const char *name, const QStringList &items)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(QString::fromLatin1(name));
    for (const QString &item : items) {
        if (item.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // No text until the drawing fills it: the item's name (German words
        // such as "Kaltlast1") is no text for the user.
        QAction *action = menu->addAction(QString());
        action->setObjectName(item);
    }
    return menu;
}

// A name that is not in the menu is ignored without a message, so a misspelt name shows up only as
// an item that stays blank.
void SetItem(QMenu *menu, const char *name, const QString &text)
{
    if (QAction *action = menu->findChild<QAction *>(QString::fromLatin1(name)))
        action->setText(text);
}

// The label is the translation key and has to match the translation table's wording; the value and
// the unit are joined on untranslated. The unit brings its own leading blank and is read as UTF-8
// because of the degree sign.
QString InfoText(const char *label, const QString &value, const char *unit)
{
    return TranslatedWindowText(QString::fromUtf8(label)) + QStringLiteral(" = ") + value + QString::fromUtf8(unit);
}

} // namespace

// Creates the three menus once; later calls only change their texts and visibility. The window is
// the parent of both this object and the menus, so all of them end with it.
TDrawingInfoPopups::TDrawingInfoPopups(QWidget *window, QWidget *grid) : QObject(window), fWindow(window), fGrid(grid)
{
    INFO = Menu(window, "INFO",
                {QStringLiteral("ProjectData1"), QString(), QStringLiteral("F_in"), QStringLiteral("Warmlast1"),
                 QStringLiteral("Kaltlast1"), QStringLiteral("PresetLoad"), QStringLiteral("HydroLoad"),
                 QStringLiteral("Lateral"), QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                 QStringLiteral("OD"), QStringLiteral("Temp"), QStringLiteral("ISO"), QStringLiteral("DeltaF"),
                 QStringLiteral("Federrate1"), QStringLiteral("Restweg1"), QStringLiteral("BLOCKIEUNG1"),
                 QStringLiteral("EFFWEG"), QStringLiteral("TravelreserveTopBottom1"), QStringLiteral("Schweinaht1")});
    Info_dyna = Menu(window, "Info_dyna",
                     {QStringLiteral("PRJDATA"), QString(), QStringLiteral("LastH1"), QStringLiteral("LastHZ1"),
                      QStringLiteral("LastHS1"), QStringLiteral("plus1"), QStringLiteral("minus1"),
                      QStringLiteral("od1"), QStringLiteral("temp1"), QStringLiteral("iso1"),
                      QStringLiteral("KOLBENSTLLNG1"), QStringLiteral("Arbeitsweg1"), QStringLiteral("Schweinaht2")});
    // The order here fixes the case numbers in Info1Click: N9212 is 0, N9262 is 6, the separator
    // is 7 and N9283 is 14. Inserting or moving an entry means renumbering the cases there.
    PrjectDataPoper = Menu(window, "PrjectDataPoper",
                           {QStringLiteral("N9212"), QStringLiteral("N9712"), QStringLiteral("N9712A"),
                            QStringLiteral("N9242"), QStringLiteral("N9252"), QStringLiteral("Info1"),
                            QStringLiteral("N9262"), QString(), QStringLiteral("N9243"), QStringLiteral("N9253"),
                            QStringLiteral("SF11"), QStringLiteral("SF21"), QStringLiteral("KDN1"),
                            QStringLiteral("KDN2"), QStringLiteral("N9283")});
    // These two items get their text here because the fill routines never touch them.
    Item(QStringLiteral("ProjectData1"))->setText(TranslatedWindowText(QStringLiteral("Project Data")));
    Item(QStringLiteral("PRJDATA"))->setText(TranslatedWindowText(QStringLiteral("Project Data")));
    connect(Item(QStringLiteral("ProjectData1")), &QAction::triggered, this, &TDrawingInfoPopups::PRJDATAClick);
    connect(Item(QStringLiteral("PRJDATA")), &QAction::triggered, this, &TDrawingInfoPopups::PRJDATAClick);
    // The separator is skipped, and each remaining action passes itself on, because the handler
    // works out the field from the action's position.
    for (QAction *action : PrjectDataPoper->actions())
        if (!action->isSeparator())
            connect(action, &QAction::triggered, this, [this, action] { Info1Click(action); });
    // popup() returns at once instead of waiting for a choice, so the click handlers are not
    // nested inside one another.
    ShowPopup = [](QMenu *menu, const QPoint &at) { menu->popup(at); };
}

TDrawingInfoPopups::~TDrawingInfoPopups() = default;

// Searches the three menus in turn and returns the first match, or null for an unknown name. The
// constructor and fuell_popup_info use the result without a check, so the names they pass have to
// be in the lists.
QAction *TDrawingInfoPopups::Item(const QString &name) const
{
    for (QMenu *menu : {INFO, Info_dyna, PrjectDataPoper})
        if (QAction *action = menu->findChild<QAction *>(name))
            return action;
    return nullptr;
}

ISettings &TDrawingInfoPopups::Settings() const { return fSettings ? *fSettings : ZapraConfig().Settings(); }

// Fills the INFO menu from KFields and then refreshes the project data as well. The stored values
// are metric; the imperial branch converts them for display only. Texts common to both unit
// systems, or overriding them, are set after the branches.
void TDrawingInfoPopups::fuell_popup_info()
{
    TKFields &k = KFields;
    // The eighth character of the name decides whether the cold load is shown. Visibility is set
    // in both directions, so an item hidden for one support comes back for the next.
    const bool eighthIsS = T_ABHG_Rec.A_NAME[7] == u'S';
    Item(QStringLiteral("Kaltlast1"))->setVisible(!eighthIsS);
    // The item is kept hidden here although its text is still filled in below.
    Item(QStringLiteral("PresetLoad"))->setVisible(false);
    // This is a write to the current support, not just display: a calculated load of 0 is replaced
    // by the input load, and code that reads K_LAST_BERW afterwards sees that value.
    if (k.K_LAST_BERW == 0)
        k.K_LAST_BERW = k.K_LAST;
    // The flag tells whether the user entered the cold or the hot load, and the label of the input
    // load follows it.
    const QString input = k.K_KALWAR_KZ ? TranslatedWindowText(QStringLiteral("Input F(C)")) : TranslatedWindowText(QStringLiteral("Input F(H)"));
    // The spring rate gets one decimal more than the travel setting: with a setting of 1 it is
    // shown with 2 decimals.
    const int rateDecimals = Settings().GetTRVL_DECIMAL() + 1;
    // The sum of both reserves is tested, not each one: 0 and 0 give "-/-", while 5 and 0 are
    // shown as figures.
    const bool reservesNone = k.K_RES_ACTUAL_S_TOP + k.K_RES_ACTUAL_S_BUT < 1;

    if (k.K_EINH_KZ) {
        const auto load = [](double kN) { return FloatToStrWidth(6, 1, Lbs(kN)); };
        const auto length = [](double mm) { return FloatToStrWidth(6, 3, Inch(mm)); };
        SetItem(INFO, "F_in", input + QStringLiteral(" = ") + load(k.K_LAST) + QStringLiteral(" lbs"));
        SetItem(INFO, "Warmlast1", InfoText("Hot load", load(k.K_LAST_WARM_RES), " lbs"));
        SetItem(INFO, "Kaltlast1", InfoText("Cold load", load(k.K_LAST_KALT_RES), " lbs"));
        SetItem(INFO, "PresetLoad", InfoText("Preset load", load(k.K_LAST_BLOK), " lbs"));
        SetItem(INFO, "HydroLoad", InfoText("Hydro test load", load(k.K_HYDRO_LAST), " lbs"));
        SetItem(INFO, "Lateral", InfoText("Lateral movement", length(k.K_WEG_Y), " inch"));
        SetItem(INFO, "Horizontal", InfoText("Horizontal movement", length(k.K_WEG_X), " inch"));
        SetItem(INFO, "Vertical", InfoText("Vertical movement", length(k.K_WEG_Z), " inch"));
        SetItem(INFO, "OD", InfoText("Pipe diameter", length(k.K_RDM), " inch"));
        SetItem(INFO, "ISO", InfoText("Insulation", FloatToStrWidth(6, 2, Inch(k.K_DAEMMST)), " inch"));
        SetItem(INFO, "Temp", InfoText("Temperature", FloatToStrWidth(6, 0, Fahrenheit(k.K_TEM)), " °F"));
        SetItem(INFO, "EFFWEG", InfoText("Total travel", length(k.K_WEG_EFF), " inch"));
        SetItem(INFO, "BLOCKIEUNG1", InfoText("Preset position", length(k.K_BLOCKIER), " inch"));
        // The rate is held in N/mm, as the metric branch prints it unconverted; 10 N/mm becomes
        // 57.081 lbs/inch before rounding.
        SetItem(INFO, "Federrate1",
                InfoText("Spring rate", FloatToStrWidth(6, rateDecimals, k.K_FDR_RATE * 5.7081), " lbs/inch"));
        // A negative working range stands for a range to both sides, so the sign is taken off and
        // "+/-" is put in front: -127 mm is shown as +/- 5.000 inch, and 127 mm as plain 5.000
        // inch.
        SetItem(INFO, "Restweg1",
                InfoText("Travel working range",
                     k.K_ARBWEG < 0 ? QStringLiteral("+/-") + length(std::abs(k.K_ARBWEG)) : length(k.K_ARBWEG),
                     " inch"));
        // The inch weld size is a text field of its own, so it is shown as stored and not
        // converted from K_NAHT.
        SetItem(INFO, "Schweinaht1", InfoText("Weld dimension", k.K_NAHT_I, " inch"));
        SetItem(INFO, "TravelreserveTopBottom1",
                reservesNone ? TranslatedWindowText(QStringLiteral("Travel reserve down/up = -/-"))
                             : InfoText("Travel reserve down/up",
                                    length(k.K_RES_ACTUAL_S_TOP) + QStringLiteral("/") + length(k.K_RES_ACTUAL_S_BUT),
                                    " inch"));
        if (fGrid)
            fGrid->setToolTip(TranslatedWindowText(QStringLiteral("Weight in lbs")));
    } else {
        // Within the metric units a second flag chooses between kg and kN. It affects the loads
        // only: 10 kN is shown either as 10.00 kN or as 1019.37 kg.
        const bool kg = k.K_KN_KG;
        const char *unit = kg ? " kg" : " kN";
        const auto load = [kg](int width, double kN) { return FloatToStrWidth(width, 2, kg ? Kg(kN) : kN); };
        SetItem(INFO, "F_in", input + QStringLiteral(" = ") + load(5, k.K_LAST) + QString::fromLatin1(unit));
        SetItem(INFO, "Warmlast1", InfoText("Hot load", load(5, k.K_LAST_WARM_RES), unit));
        SetItem(INFO, "Kaltlast1", InfoText("Cold load", load(5, k.K_LAST_KALT_RES), unit));
        SetItem(INFO, "PresetLoad", InfoText("Preset load", load(6, k.K_LAST_BLOK), unit));
        SetItem(INFO, "HydroLoad", InfoText("Hydro test load", load(6, k.K_HYDRO_LAST), unit));
        SetItem(INFO, "Lateral", InfoText("Lateral movement", FloatToStrWidth(6, 0, k.K_WEG_Y), " mm"));
        SetItem(INFO, "Horizontal", InfoText("Horizontal movement", FloatToStrWidth(6, 0, k.K_WEG_X), " mm"));
        SetItem(INFO, "Vertical", InfoText("Vertical movement", FloatToStrWidth(6, 0, k.K_WEG_Z), " mm"));
        SetItem(INFO, "OD", InfoText("Pipe diameter", FloatToStrWidth(6, 1, k.K_RDM), " mm"));
        SetItem(INFO, "ISO", InfoText("Insulation", FloatToStrWidth(6, 0, k.K_DAEMMST), " mm"));
        SetItem(INFO, "Temp", InfoText("Temperature", FloatToStrWidth(6, 0, k.K_TEM), " °C"));
        SetItem(INFO, "EFFWEG", InfoText("Total travel", FloatToStrWidth(6, 2, k.K_WEG_EFF), " mm"));
        SetItem(INFO, "BLOCKIEUNG1", InfoText("Preset position", QString::number(k.K_BLOCKIER), " mm"));
        SetItem(INFO, "Federrate1", InfoText("Spring rate", FloatToStrWidth(6, rateDecimals, k.K_FDR_RATE), " N/mm"));
        // Same sign rule as in the imperial branch, but in whole millimetres: -25 is shown as
        // "+/-" followed by 25.
        SetItem(INFO, "Restweg1",
                InfoText("Travel working range",
                     k.K_ARBWEG < 0 ? QStringLiteral("+/-") + IntToStrWidth(std::abs(k.K_ARBWEG), 6)
                                    : IntToStrWidth(k.K_ARBWEG, 6),
                     " mm"));
        SetItem(INFO, "Schweinaht1", InfoText("Weld dimension", k.K_NAHT, " mm"));
        SetItem(INFO, "TravelreserveTopBottom1",
                reservesNone ? TranslatedWindowText(QStringLiteral("Travel reserve down/up = -/-"))
                             : InfoText("Travel reserve down/up",
                                    QString::number(k.K_RES_ACTUAL_S_TOP) + QStringLiteral("/") +
                                        QString::number(k.K_RES_ACTUAL_S_BUT),
                                    " mm"));
    }
    // A percentage is the same in both unit systems, so it is set once, after the branches.
    SetItem(INFO, "DeltaF",
            TranslatedWindowText(QStringLiteral("Force deviation")) + QStringLiteral(" ð F = ") + IntToStrWidth(k.K_FDIFF_EFF, 6) +
                QStringLiteral(" %"));
    // Has to stay after both branches, since it overwrites the weld size they set: for these
    // attachment values dashes are shown in place of a dimension.
    if (k.K_OB_ANSCH || k.K_AN_GEB == u'J' || k.K_AN_GEB == u'L' || k.K_AN_GEB == u'N')
        SetItem(INFO, "Schweinaht1", TranslatedWindowText(QStringLiteral("Weld dimension")) + QStringLiteral(" = ") + QStringLiteral(" ---"));
    PrjectDataPoperFuell();
}

// Fills Info_dyna, the counterpart for dynamic designs, without changing KFields or the visibility
// of items. Several fields have another meaning here: K_WEG_X and K_WEG_Y are the positive and
// negative movement instead of the horizontal and lateral one, and K_BLOCKIER is the piston
// position instead of the preset position.
void TDrawingInfoPopups::fuell_popup_info_dyna()
{
    const TKFields &k = KFields;
    if (k.K_EINH_KZ) {
        const auto length = [](double mm) { return FloatToStrWidth(6, 3, Inch(mm)); };
        // K_LAST holds the normal load case; the emergency and faulted loads come from their own
        // two fields.
        SetItem(Info_dyna, "LastH1", InfoText("Load (H/Normal)", FloatToStrWidth(6, 1, Lbs(k.K_LAST)), " lbs"));
        SetItem(Info_dyna, "LastHZ1", InfoText("Load (HZ/Emergency)", FloatToStrWidth(6, 1, Lbs(k.K_LAST_DYN_2)), " lbs"));
        SetItem(Info_dyna, "LastHS1", InfoText("Load (HS/Faulted)", FloatToStrWidth(6, 1, Lbs(k.K_LAST_DYN_3)), " lbs"));
        SetItem(Info_dyna, "plus1", InfoText("Positive movement", length(k.K_WEG_X), " inch"));
        SetItem(Info_dyna, "minus1", InfoText("Negative movement", length(k.K_WEG_Y), " inch"));
        SetItem(Info_dyna, "od1", InfoText("Pipe diameter", length(k.K_RDM), " inch"));
        SetItem(Info_dyna, "iso1", InfoText("Insulation", FloatToStrWidth(6, 2, Inch(k.K_DAEMMST)), " inch"));
        SetItem(Info_dyna, "temp1", InfoText("Temperature", FloatToStrWidth(6, 0, Fahrenheit(k.K_TEM)), " °F"));
        SetItem(Info_dyna, "Arbeitsweg1", InfoText("Travel working range", length(k.K_ARBWEG), " inch"));
        SetItem(Info_dyna, "KOLBENSTLLNG1", InfoText("Piston position", length(k.K_BLOCKIER), " inch"));
        SetItem(Info_dyna, "Schweinaht2", InfoText("Weld dimension", k.K_NAHT_I, " inch"));
        if (fGrid)
            fGrid->setToolTip(TranslatedWindowText(QStringLiteral("Weight in lbs")));
    } else {
        const bool kg = k.K_KN_KG;
        const char *unit = kg ? " kg" : " kN";
        // One width serves all three loads here, and the kg or kN choice is made once for the
        // lambda and the unit together.
        const auto load = [kg](double kN) { return FloatToStrWidth(5, 2, kg ? Kg(kN) : kN); };
        SetItem(Info_dyna, "LastH1", InfoText("Load (H/Normal)", load(k.K_LAST), unit));
        SetItem(Info_dyna, "LastHZ1", InfoText("Load (HZ/Emergency)", load(k.K_LAST_DYN_2), unit));
        SetItem(Info_dyna, "LastHS1", InfoText("Load (HS/Faulted)", load(k.K_LAST_DYN_3), unit));
        SetItem(Info_dyna, "plus1", InfoText("Positive movement", FloatToStrWidth(6, 0, k.K_WEG_X), " mm"));
        SetItem(Info_dyna, "minus1", InfoText("Negative movement", FloatToStrWidth(6, 0, k.K_WEG_Y), " mm"));
        SetItem(Info_dyna, "od1", InfoText("Pipe diameter", FloatToStrWidth(6, 1, k.K_RDM), " mm"));
        SetItem(Info_dyna, "iso1", InfoText("Insulation", FloatToStrWidth(6, 0, k.K_DAEMMST), " mm"));
        SetItem(Info_dyna, "temp1", InfoText("Temperature", FloatToStrWidth(6, 0, k.K_TEM), " °C"));
        // Unlike in INFO, the working range is printed with its own sign; no "+/-" form is made of
        // a negative value.
        SetItem(Info_dyna, "Arbeitsweg1", InfoText("Travel working range", QString::number(k.K_ARBWEG), " mm"));
        SetItem(Info_dyna, "KOLBENSTLLNG1", InfoText("Piston position", QString::number(k.K_BLOCKIER), " mm"));
        SetItem(Info_dyna, "Schweinaht2", InfoText("Weld dimension", k.K_NAHT, " mm"));
    }
    PrjectDataPoperFuell();
}

// Rebuilds the editable items' texts from KFields. It runs at the end of both fill routines and
// after each completed edit, so the menu never depends on what it showed before.
void TDrawingInfoPopups::PrjectDataPoperFuell()
{
    const TKFields &k = KFields;
    const auto labelled = [](const char *label, const QString &value) {
        return TranslatedWindowText(QString::fromUtf8(label)) + QStringLiteral(": ") + value;
    };
    SetItem(PrjectDataPoper, "N9212", labelled("Customer", k.K_BEST));
    SetItem(PrjectDataPoper, "N9712", labelled("Plant", k.K_ANL));
    SetItem(PrjectDataPoper, "N9712A", labelled("System", k.K_SYS));
    SetItem(PrjectDataPoper, "N9242", labelled("Customer commission number", k.K_BEST_KOM_NR));
    SetItem(PrjectDataPoper, "N9252", labelled("Order number", k.K_BEST_NR));
    // The headline is the user's own text and takes the place of a label, so it is not translated.
    SetItem(PrjectDataPoper, "Info1", k.K_FREI_UEBER + QStringLiteral(" ") + k.K_FREI_TEXT);
    SetItem(PrjectDataPoper, "N9262", labelled("Project manager", k.K_BEARB));
    // The three parts are joined around a fixed "-8-": 12, 345 and 6 give "12-8-345 6".
    SetItem(PrjectDataPoper, "N9243",
            labelled("TRAVIK Offer number", QStringLiteral("%1-8-%2 %3")
                                                .arg(k.K_KD_KOM_NR_1)
                                                .arg(k.K_KD_KOM_NR_2)
                                                .arg(k.K_KD_KOM_NR_3)));
    // Only the plant number in the middle can be edited through this item; the drawing number and
    // the revision are just displayed. The fixed-length fields bring their padding blanks along.
    SetItem(PrjectDataPoper, "N9253",
            labelled("ZAPRA Drawing number", FormatDrawingNumber(k.K_NR, k.K_LFD_NR) + QStringLiteral(" ") +
                                                 FieldChars(k.K_NR_ANL) + QStringLiteral(" ") + FieldChars(k.K_KDN_REVIS)));
    SetItem(PrjectDataPoper, "SF11", labelled("Additional information", k.K_SCHRIFT_1));
    SetItem(PrjectDataPoper, "SF21", labelled("Additional information", k.K_SCHRIFT_2));
    // These two labels already contain their colon, so they bypass the helper that would add
    // another.
    SetItem(PrjectDataPoper, "KDN1", TranslatedWindowText(QStringLiteral("Registered name (1) :")) + k.K_NAME);
    SetItem(PrjectDataPoper, "KDN2", TranslatedWindowText(QStringLiteral("Registered name (2) :")) + k.K_NAME_ZU);
    SetItem(PrjectDataPoper, "N9283", labelled("Customer drawing number", FieldChars(k.K_KDN_ZNR)));
}

// Opens the menu a little inside the window's top left corner; without a window the same offset is
// taken from the screen origin. It goes through ShowPopup so that a replacement handler sees this
// call too.
void TDrawingInfoPopups::PRJDATAClick()
{
    const QPoint at = fWindow ? fWindow->geometry().topLeft() + QPoint(20, 60) : QPoint(20, 60);
    ShowPopup(PrjectDataPoper, at);
}

// Asks for one text and returns it; storing it is left to the caller. Caption and text are
// recorded before the choice between EditText and the real dialog, so both ways leave the same
// trace.
QString TDrawingInfoPopups::Edit(const QString &caption, const QString &text)
{
    UebergabeTemp1 = caption;
    UebergabeTemp2 = text;
    if (EditText)
        return EditText(caption, text);
    // Starts as the old text, so if the dialog writes nothing the caller stores back what was
    // there. The dialog holds a pointer to it, and exec() blocks until it closes, which keeps the
    // variable alive long enough.
    QString edited = text;
    std::unique_ptr<TFPRJDATAMOD> dialog;
    if (newDesignWindow)
        dialog = std::make_unique<TFPRJDATAMOD_>(fWindow, caption, &edited);
    else
        dialog = std::make_unique<TFPRJDATAMOD>(fWindow, caption, &edited);
    if (fWindow) {
        const QRect w = fWindow->geometry();
        // Centres the dialog on the window: left 100, window width 800 and dialog width 300 give
        // 100 + 400 - 150 = 350.
        dialog->move(w.left() + w.width() / 2 - dialog->width() / 2, w.top() + w.height() / 2 - dialog->height() / 2);
    }
    dialog->exec();
    return edited;
}

// Maps the clicked item's position to its field, edits that field in place in KFields, then
// refreshes and reopens the menu so that several texts can be changed in a row. The changes are
// made in the record only; nothing is saved to a store here.
void TDrawingInfoPopups::Info1Click(QAction *sender)
{
    if (!sender)
        return;
    // An action from another menu gives -1, and the separator would be 7; both reach the default
    // branch, which leaves without refreshing or reopening.
    const int index = static_cast<int>(PrjectDataPoper->actions().indexOf(sender));
    TKFields &k = KFields;
    switch (index) {
    case 0:
        k.K_BEST = Edit(QStringLiteral("Customer"), k.K_BEST);
        break;
    case 1:
        k.K_ANL = Edit(QStringLiteral("Plant"), k.K_ANL);
        break;
    case 2:
        k.K_SYS = Edit(QStringLiteral("System"), k.K_SYS);
        break;
    case 3:
        k.K_BEST_KOM_NR = Edit(QStringLiteral("Customer commission number"), k.K_BEST_KOM_NR);
        break;
    case 4:
        k.K_BEST_NR = Edit(QStringLiteral("Order number"), k.K_BEST_NR);
        break;
    case 5:
        // The headline is stored before the detail is asked for, so the two dialogs are
        // independent of each other.
        k.K_FREI_UEBER = Edit(QStringLiteral("Additional field - Headline"), k.K_FREI_UEBER);
        k.K_FREI_TEXT = Edit(QStringLiteral("Additional field - Detail"), k.K_FREI_TEXT);
        break;
    case 6:
        k.K_BEARB = Edit(QStringLiteral("Project manager"), k.K_BEARB);
        break;
    case 8: {
        // All three parts are asked, then taken only when every one is a
        // number: a bad part changes none of them.
        std::int32_t *parts[3] = {&k.K_KD_KOM_NR_1, &k.K_KD_KOM_NR_2, &k.K_KD_KOM_NR_3};
        std::int32_t values[3] = {};
        for (int n = 0; n < 3; ++n) {
            const QString caption =
                QStringLiteral("TRAVIK Offer number") + QStringLiteral(" - ") + QStringLiteral("(Part %1)").arg(n + 1);
            const QString text = Edit(caption, QString::number(*parts[n]));
            try {
                // Parsed into a local array, not into KFields. If part 2 is "12a", the message
                // names that part, part 3 is not asked for, and the return also skips reopening
                // the menu.
                values[n] = zapra::StrToInt(text);
            } catch (const std::invalid_argument &) {
                FormMsgErrorOk(fWindow, QStringLiteral("%1: \"%2\" is not an integer. The offer number is unchanged.")
                                            .arg(caption, text));
                return;
            }
        }
        for (int n = 0; n < 3; ++n)
            *parts[n] = values[n];
        break;
    }
    case 9:
        // The field is fixed in length, so PutChars pads or cuts the answer; the dialog starts
        // with the field's padding blanks included.
        PutChars(k.K_NR_ANL, Edit(QStringLiteral("ZAPRA Drawing number (Plant number only)"), FieldChars(k.K_NR_ANL)));
        break;
    case 10:
        k.K_SCHRIFT_1 = Edit(QStringLiteral("Additional information"), k.K_SCHRIFT_1);
        break;
    case 11:
        k.K_SCHRIFT_2 = Edit(QStringLiteral("Additional information"), k.K_SCHRIFT_2);
        break;
    case 12:
        k.K_NAME = Edit(QStringLiteral("Registered name (1)"), k.K_NAME);
        break;
    case 13:
        k.K_NAME_ZU = Edit(QStringLiteral("Registered name (2)"), k.K_NAME_ZU);
        break;
    case 14:
        PutChars(k.K_KDN_ZNR, Edit(QStringLiteral("Customer drawing number"), FieldChars(k.K_KDN_ZNR)));
        break;
    default:
        return;
    }
    // Refilling comes first, so that the reopened menu shows the new text.
    PrjectDataPoperFuell();
    PRJDATAClick();
}

#include "moc_InfoPopups.cpp"
