// Modify gives back the stored support: every demo configuration in both
// height modes, designed by the import and by the input form's Next, stored,
// opened in the stored drawing's window, sent through the input form's Next
// without a change, designs the same parts list and the same heights.

#include "DrawingWindowSupport.h"

#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"

#include "DesignGrid.h"
#include "ImportFixture.h"

#include "calc/uCalcState.h"
#include "common/CblTools.h"
#include "common/TextFiles.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "import/ImportOpt.h"
#include "import/gui/MIV20.h"
#include "input/gui/MIV100.h"
#include "input/gui/ufrmConfigOptions.h"
#include "input/gui/ufrmConnectionParts.h"
#include "input/gui/ufrmDesignInput.h"
#include "input/gui/ufrmOptionParts.h"
#include "sheets/gui/MIV2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using zapra::data::DatabaseKind;
using zapra::tools::GridDesign;
using zapra::tools::GridHeights;

/// One support of each demo configuration that the demo catalogue designs
/// as the import and as the input form take it in.
struct TRoundTripDesign
{
    int configuration;
    double diameter;    ///< mm
    double load;        ///< kN
    double movement;    ///< mm, vertical (horizontal for the rigid and dynamic ones)
    double headroom;    ///< mm
    double temperature; ///< degC
    /// The beam of a beam clamp the form's user picks ("HEA 190"); the
    /// import names none.
    const char *beam = nullptr;
    /// The spring hanger the form's user preselects ("210113 21011318"); the
    /// import's rows preselect none.
    const char *preselected = nullptr;
    /// An option of the configuration the form's user chooses besides its
    /// first item; the import's rows take the first.
    void (*choose)(QWidget &options) = nullptr;
};

/// The `index`th item of the first picture choice of kind `Frame`.
template <class Frame>
void PictureItem(QWidget &options, int index)
{
    if (auto *frame = options.findChild<Frame *>())
        if (auto *choice = frame->template findChild<TTravikImageComboBox *>())
            choice->SetItemIndex(index);
}

// clang-format off
const TRoundTripDesign Designs[] = {
    {101, 139.7,  4.0,  25.0, 2400.0,  180.0},
    {101, 168.3, 60.0,-150.0, 2600.0,  200.0}, // a constant hanger
    {101, 139.7,  4.0,  25.0, 2400.0,  180.0, nullptr, "210113 21011318"},
    {102, 114.3, 10.0, -20.0, 2600.0,  200.0, nullptr, "210132 21013218"},
    {103, 168.3, 60.0,-150.0, 3000.0,  200.0}, // a constant hanger
    {102, 114.3, 10.0, -20.0, 2600.0,  200.0},
    {103, 168.3, 10.0, -20.0, 2200.0,  200.0},
    {118, 114.3, 10.0, -20.0, 3500.0,  200.0, "HEA 190"}, // a beam clamp (headroom above 3,000 mm)
    {102, 114.3, 10.0, -20.0, 3500.0,  200.0, "HEA 190"}, // the hanging spring under a beam clamp
    {102, 168.3, 60.0,-150.0, 2600.0,  200.0, nullptr, nullptr, [](QWidget &o) { // a constant hanger of low profile
         if (auto *c = o.findChild<TfrmConstSel *>())
             c->ChkBConstSel->click();
     }},
    {111, 168.3, 10.0, -20.0, 1200.0,   60.0, nullptr, nullptr, [](QWidget &o) { PictureItem<TfrmClampBaseOnly>(o, 1); }},
    {110, 168.3, 10.0,   0.0,  800.0,  200.0},
    {111, 168.3, 10.0, -20.0, 1200.0,  200.0},
    {112, 168.3, 10.0, -20.0, 1500.0,  -50.0},
    {120, 114.3, 10.0,  20.0, 2600.0,  200.0},
    {120, 114.3, 10.0,  20.0, 3500.0,  200.0, "HEA 290"},
    {201, 114.3, 10.0,   0.0,  600.0,  -50.0},
    {201, 114.3, 10.0,   0.0,  600.0,  -50.0, nullptr, nullptr, [](QWidget &o) { // the last insulation class listed
         auto *insulation = o.findChild<TfrmCryogenicClampBase *>();
         EXPECT_NE(insulation, nullptr) << "201 offers its clamp's insulation class";
         if (insulation != nullptr && insulation->DBGrid1->rowCount() > 0) {
             QTableWidget *grid = insulation->DBGrid1;
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                               grid->visualItemRect(grid->item(grid->rowCount() - 1, 0)).center());
         }
     }},
    {202, 168.3, 15.0,   0.0,  600.0,  -50.0},
    {202, 168.3, 15.0,   0.0,  600.0,  -50.0, nullptr, nullptr, [](QWidget &o) { PictureItem<TfrmCryoBaseType>(o, 1); }},
    {203, 168.3, 15.0,   0.0,  600.0,  -50.0},
    {204, 168.3, 10.0,   0.0, 1000.0,  -50.0},
    {204, 168.3, 10.0,   0.0, 1000.0,  -50.0, nullptr, nullptr, [](QWidget &o) { // a sliding stanchion
         if (auto *st = o.findChild<TfrmStanchion *>())
             st->Stanchion->SetItemIndex(1);
     }},
    {301, 168.3, 20.0,  10.0, 1500.0,  200.0},
    {301, 168.3, 20.0,  10.0, 1500.0,  200.0, nullptr, nullptr, [](QWidget &o) { PictureItem<TfrmShearLugsInlay>(o, 2); }},
    {302, 168.3, 20.0,  10.0, 1500.0,  200.0},
    {303, 168.3, 20.0,  10.0, 1500.0,  200.0},
    {304, 168.3, 10.0,  10.0,  800.0,  200.0},
    {305, 168.3, 20.0,  10.0,  774.0,  200.0},
    {306, 168.3, 10.0,  10.0, 1500.0,  200.0},
};
// clang-format on

GridDesign GridOf(const TRoundTripDesign &d, GridHeights heights)
{
    GridDesign g;
    g.configuration = d.configuration;
    g.diameter = d.diameter;
    g.load = d.load;
    g.movement = d.movement;
    g.headroom = d.headroom;
    g.temperature = d.temperature;
    g.heights = heights;
    return g;
}

bool Horizontal(int configuration) { return configuration == 120 || configuration / 100 == 3; }

/// What a designed support is made of: its parts, one a line, and its
/// heights.
struct TDesigned
{
    QStringList parts;
    QString heights;
};

TDesigned DesignedNow()
{
    TDesigned d;
    for (int p = 1; p <= PartList.Count; ++p)
        d.parts << QStringLiteral("%1 x%2 %3 %4")
                       .arg(PartList.KB_BTL_8[p])
                       .arg(PartList.KB_ANZ[p])
                       .arg(PartList.KB_BTL[p].trimmed(), PartList.KB_ZUS[p].trimmed());
    const TKFields &k = KFields;
    QStringList h;
    const double distances[] = {k.K_HM_D_1, k.K_HM_D_2, k.K_HM_D_3, k.K_HM_D_4, k.K_HM_D_5, k.K_HM_D_6};
    const double levels[] = {k.K_HM_Q_1, k.K_HM_Q_2, k.K_HM_Q_3, k.K_HM_Q_4, k.K_HM_Q_5, k.K_HM_Q_6};
    h << (k.K_ST_E_6 ? QStringLiteral("distances") : QStringLiteral("levels"));
    for (const double v : k.K_ST_E_6 ? distances : levels)
        h << QString::number(v);
    h << QStringLiteral("width %1 total %2 mounted %3 rest %4 preselected %5")
             .arg(k.K_BREITE)
             .arg(k.K_GES_E_MASS)
             .arg(k.K_HOEHE_GES)
             .arg(k.K_RESTLAENGE_1)
             .arg(k.K_VGB_KZ);
    d.heights = h.join(u' ');
    return d;
}

class ModifyRoundTrip : public zapra::test::DrawingWindowTest
{
protected:
    void SetUp() override
    {
        DrawingWindowTest::SetUp();
        RegisterConfigurationFrames();
        ZapraConfig().CurrentProject().SetUniqueHangerMarkRequired(false);
        ResetImportOptions();
        dialogs.firstRow = true;
        previousDialogs = SetImportDialogs(&dialogs);
    }
    void TearDown() override
    {
        OpenedFromReview = false;
        SetImportDialogs(previousDialogs);
        ResetImportOptions();
        CalcInputs = TCalcInputs{};
        DrawingWindowTest::TearDown();
    }

    /// The import's rows of the designs, the heights as distances ("DIM 1")
    /// or as elevations, generated by the import form; the stored keys by
    /// hanger mark ("I-<configuration>").
    std::map<QString, std::int64_t> Imported(GridHeights heights)
    {
        const bool levels = heights == GridHeights::Elevations;
        QStringList lines{levels ? QStringLiteral("Hanger mark;Config. No;Temp;Elev 1/L;Elev 2/R;Elev 3;Load;Move X;"
                                                  "Move Z;Pipe;Width")
                                 : QStringLiteral("Hanger mark;Config. No;Temp;DIM 1;Load;Move X;Move Z;Pipe;Width")};
        int index = 0;
        for (const TRoundTripDesign &d : Designs) {
            ++index;
            const int group = d.configuration / 100;
            const QString number = (group == 2 ? QStringLiteral("C") : group == 3 ? QStringLiteral("Y") : QString())
                                   + QString::number(d.configuration % 100);
            const double moveX = Horizontal(d.configuration) ? d.movement : 0.0;
            const double moveZ = Horizontal(d.configuration) ? 0.0 : d.movement;
            const bool wide = d.configuration == 103 || group == 3;
            const int lower = 4000;
            const QString heightsText =
                levels ? QStringLiteral("%1;%2;0").arg(lower + static_cast<int>(d.headroom)).arg(lower)
                       : QString::number(static_cast<int>(d.headroom));
            lines << QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8;%9")
                         .arg(ImportMark(index, d))
                         .arg(number)
                         .arg(d.temperature)
                         .arg(heightsText)
                         .arg(d.load)
                         .arg(moveX)
                         .arg(moveZ)
                         .arg(QString::number(d.diameter).replace(u'.', u','))
                         .arg(wide ? QStringLiteral("400") : QString());
        }
        const QString file = folder() + (levels ? QStringLiteral("/levels.txt") : QStringLiteral("/distances.txt"));
        zapra::SaveTextFileLines(file, lines, zapra::TTextEncoding::Windows1252);
        {
            TFMIV20 form;
            form.OptionsChecked = true;
            form.ShowProtocolAfterRun = false;
            form.ImportData->OpenDialogImportFile = [file](QString &chosen, int &filterIndex) {
                chosen = file;
                filterIndex = 1;
                return true;
            };
            form.ImportDataBtnClick();
            EXPECT_EQ(form.ImportDataGrid->RowCount(), lines.size());
            form.RunGeneration();
        }
        std::map<QString, std::int64_t> keys;
        refused.clear();
        QSqlQuery q = connection(DatabaseKind::Project)
                          .exec(QStringLiteral("SELECT K_F_NR_AUS, TRIM(K_POS_NR), K_FMT_NR FROM KONSTR10 "
                                               "WHERE K_POS_NR STARTING WITH 'I-'"));
        while (q.next()) {
            if (q.value(2).toInt() > 0)
                refused[q.value(1).toString()] = ProtocolOf(q.value(1).toString());
            else
                keys[q.value(1).toString()] = q.value(0).toLongLong();
        }
        connection(DatabaseKind::Project).exec(QStringLiteral("UPDATE KONSTR10 SET K_POS_NR = 'X' || K_POS_NR"));
        return keys;
    }

    /// The design typed into a new input form (through its dictionary, as
    /// the designer's start fills it) and Next pressed; stored when Next
    /// accepts it. Its key, 0 when not stored.
    std::int64_t DesignedByTheForm(const TRoundTripDesign &d, GridHeights heights)
    {
        zapra::tools::designGridSupport(GridOf(d, heights));
        if (Horizontal(d.configuration) && d.configuration / 100 != 3) {
            KFields.K_WEG_Z = 0;
            KFields.K_WEG_X = d.movement;
        }
        int result = 0;
        QString boxes;
        {
            TFMIV100 form;
            form.SetGuiDataFromKfields();
            form.show();
            // A beam clamp: the user picks the beam.
            if (auto *top = form.frmOptions ? form.frmOptions->findChild<TfrmTopConBase *>() : nullptr;
                top != nullptr && d.beam != nullptr) {
                EXPECT_FALSE(top->BeamGroup->isHidden());
                const QStringList beam = QString::fromLatin1(d.beam).split(u' ');
                top->cbProfilTyp->setCurrentText(beam.at(0));
                top->cbProfileHeight->setCurrentText(beam.at(1));
                EXPECT_EQ(top->cbProfileHeight->currentText(), beam.at(1));
            }
            if (d.preselected != nullptr) {
                auto *input = qobject_cast<TfrmStaticInput *>(form.frmInput);
                EXPECT_NE(input, nullptr);
                const QStringList hanger = QString::fromLatin1(d.preselected).split(u' ');
                THangerPreSelRec chosen{true, {}, hanger.at(1).toInt()};
                MoveStr2Chars(chosen.xHG_VGB_6, hanger.at(0));
                const THangerPreselectionRunner before =
                    SetHangerPreselectionRunner([chosen](bool, bool) { return std::optional<THangerPreSelRec>(chosen); });
                if (input != nullptr)
                    input->frmHangerType1->HG_VOR_SHClick();
                SetHangerPreselectionRunner(before);
            }
            if (d.choose != nullptr && form.frmOptions != nullptr)
                d.choose(*form.frmOptions);
            QTest::qWait(600); // the frames' broadcasts
            messages.Clear();
            QTest::mouseClick(form.Weiter, Qt::LeftButton);
            result = form.result();
            boxes = Boxes().join(QStringLiteral(" | "));
            designedInput = form.InputDataDict();
        }
        if (result != ModalResultNext) {
            ADD_FAILURE() << "the form's Next refused " << d.configuration << ": " << boxes.toStdString();
            return 0;
        }
        QString error;
        if (!SaveSupport(TSupportSaveKind::NewDrawing, &error)) {
            ADD_FAILURE() << "not stored: " << error.toStdString();
            return 0;
        }
        return KFields.K_F_NR_AUS;
    }

    /// The hanger mark of the `index`th design in the import's file.
    static QString ImportMark(int index, const TRoundTripDesign &d)
    {
        return QStringLiteral("I-%1-%2").arg(index).arg(d.configuration);
    }

    /// The import's protocol texts of the row with hanger mark `mark`.
    static QString ProtocolOf(const QString &mark)
    {
        QSqlQuery q = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
            QStringLiteral("SELECT PROT_FMT_NR, PROT_F_TEXT FROM MIV20_ERR WHERE TRIM(PROT_POS_NR) = ?"), {mark});
        QStringList texts;
        while (q.next())
            texts << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString().trimmed();
        return texts.join(QStringLiteral(" | "));
    }

    /// What the form collected at the last Next of a design and of a Modify.
    TSettingsDictionary designedInput;
    TSettingsDictionary modifiedInput;

    /// Every setting the form collected when the support was designed, the
    /// form collects again in Modify.
    void ExpectModifyCollectsTheDesignedSettings()
    {
        QStringList differing;
        for (const auto &[key, designed] : designedInput) {
            TsettingsRecord modified{};
            if (!modifiedInput.TryGetValue(key, modified))
                differing << key + QStringLiteral(" missing");
            else if (SettingToText(modified) != SettingToText(designed))
                differing << QStringLiteral("%1 %2 -> %3").arg(key, SettingToText(designed), SettingToText(modified));
        }
        EXPECT_TRUE(differing.isEmpty()) << differing.join(QStringLiteral("; ")).toStdString();
    }

    /// The rows the last import refused, by hanger mark, with their protocol.
    std::map<QString, QString> refused;
    zapra::test::RecordingDialogs dialogs;
    IImportDialogs *previousDialogs = nullptr;

    /// Opens the stored drawing `key` in its window, opens its support data
    /// and presses Next without a change; expects the parts and heights it
    /// was stored with.
    void ExpectModifyNextGivesItBack(std::int64_t key, const QString &what)
    {
        SCOPED_TRACE(what.toStdString());
        ClearSupportRecord();
        ClearPartList();
        // As after a new start: nothing of the design is left in memory.
        CalcInputs = TCalcInputs{};
        CurrentSupportKeyText = QString::number(key);
        OpenedFromReview = true;
        TFMIV2 window;
        window.show();
        QTest::qWait(30); // the queued load
        const TDesigned stored = DesignedNow();
        ASSERT_FALSE(stored.parts.isEmpty());
        QString boxes;
        bool nextEnabled = false;
        QStringList empty;
        window.RunInputForm = [&](TFMIV100 &form) {
            form.show();
            QTest::qWait(600); // the frames' broadcasts
            // Every choice the configuration offers shows the stored one.
            if (form.frmOptions != nullptr)
                for (TTravikImageComboBox *choice : form.frmOptions->findChildren<TTravikImageComboBox *>())
                    if (choice->isVisibleTo(&form) && choice->ItemIndex() < 0)
                        empty << choice->parentWidget()->objectName() + QLatin1Char('.') + choice->objectName();
            nextEnabled = form.Weiter->isEnabled();
            messages.Clear();
            QTest::mouseClick(form.Weiter, Qt::LeftButton);
            boxes = Boxes().join(QStringLiteral(" | "));
            modifiedInput = form.InputDataDict();
            return form.result();
        };
        messages.Clear();
        window.btnShowMIV100->trigger();
        ASSERT_TRUE(window.btnSTORE->isEnabled()) << "Next (enabled " << nextEnabled << ") refused: " << boxes.toStdString();
        EXPECT_TRUE(empty.isEmpty()) << "choices shown empty: " << empty.join(QStringLiteral(", ")).toStdString();
        const TDesigned again = DesignedNow();
        EXPECT_EQ(again.parts.join(u'\n'), stored.parts.join(u'\n')) << boxes.toStdString();
        EXPECT_EQ(again.heights, stored.heights) << boxes.toStdString();
        messages.Answer(mrYes); // Exit without saving drawing?
        window.close();
    }
};

} // namespace

TEST_F(ModifyRoundTrip, NextWithoutAChangeGivesTheImportedSupportBack)
{
    for (const GridHeights heights : {GridHeights::Distances, GridHeights::Elevations}) {
        const QString mode = heights == GridHeights::Distances ? QStringLiteral("distances") : QStringLiteral("levels");
        const std::map<QString, std::int64_t> keys = Imported(heights);
        // The import names no insulation class: the insulated cold clamps
        // (202, 203) it refuses; their round trip is the form's.
        int index = 0;
        for (const TRoundTripDesign &d : Designs) {
            const QString mark = ImportMark(++index, d);
            const bool insulated = d.configuration == 202 || d.configuration == 203;
            EXPECT_EQ(keys.count(mark), insulated ? 0u : 1u) << mark.toStdString() << " " << mode.toStdString() << ": "
                                                             << refused[mark].toStdString();
            if (insulated) {
                EXPECT_TRUE(refused[mark].contains(QStringLiteral("Insulation thickness not available!")))
                    << refused[mark].toStdString();
            }
        }
        for (const auto &[mark, key] : keys)
            ExpectModifyNextGivesItBack(key, QStringLiteral("imported %1, %2").arg(mark, mode));
    }
}

TEST_F(ModifyRoundTrip, NextWithoutAChangeGivesTheSupportDesignedByTheFormBack)
{
    for (const GridHeights heights : {GridHeights::Distances, GridHeights::Elevations})
        for (const TRoundTripDesign &d : Designs) {
            const QString what = QStringLiteral("form %1, %2")
                                     .arg(d.configuration)
                                     .arg(heights == GridHeights::Distances ? QStringLiteral("distances")
                                                                            : QStringLiteral("levels"));
            SCOPED_TRACE(what.toStdString());
            designedInput.Clear();
            modifiedInput.Clear();
            const std::int64_t key = DesignedByTheForm(d, heights);
            if (key == 0)
                continue;
            ExpectModifyNextGivesItBack(key, what);
            ExpectModifyCollectsTheDesignedSettings();
        }
}

namespace {

/// A choice of the form that no demo configuration offers, and the small
/// catalogue fixture that offers it: the configuration's row names an option
/// frame that holds the choice beside the configuration's own ones.
struct TFixtureChoice
{
    const char *name;
    TRoundTripDesign design;
    /// The option frame the configuration's row names.
    const char *frameClass;
    /// Its parts, when it is a class of the fixture's own; empty: a class of
    /// the program.
    std::vector<TOptionPart> parts;
    /// The setting the choice is stored as, and its value chosen.
    QStringView key;
    const char *chosen;
    /// The configuration's code, when the fixture changes it; null: kept.
    const char *code = nullptr;
};

// clang-format off
const TFixtureChoice FixtureChoices[] = {
    // The trapeze configurations' frame: 103's own choices and the trapeze type.
    {"trapeze type", {103, 168.3, 10.0, -20.0, 2200.0, 200.0, nullptr, nullptr,
                      [](QWidget &o) { PictureItem<TfrmTrapezeSelection>(o, 1); }},
     "TfrmConfig104Options", {}, GUI_SPRING_TRAPEZE, "True"},
    // 101 hung on a U-bolt (letter 5 'X'), its own choices and the U-bolt
    // material: stainless steel.
    {"U-bolt material", {101, 114.3, 2.0, -20.0, 2600.0, 50.0, nullptr, nullptr, [](QWidget &o) {
                             if (auto *u = o.findChild<TfrmUboltMaterial *>())
                                 u->rgUboltMaterial->SetItemIndex(1);
                         }},
     "TestConfig101WithUboltOptions", {TOptionPart::BasePlate_Brackets, TOptionPart::ClampBaseOnly, TOptionPart::UboltMaterial},
     GUI_UBOLT_MATERIAL_IDX, "1", "SXHAXSAH"},
};
// clang-format on

} // namespace

TEST_F(ModifyRoundTrip, ChoicesNoDemoConfigurationOffersComeBackThroughACatalogueFixture)
{
    for (const TFixtureChoice &c : FixtureChoices) {
        SCOPED_TRACE(c.name);
        if (!c.parts.empty() && !IsConfigurationFrameClassRegistered(QString::fromLatin1(c.frameClass))) {
            const TOptionComposition composition{QString::fromLatin1(c.frameClass), TOptionLayout::Parts, c.parts};
            RegisterConfigurationFrameClass(composition.ClassName, [composition](QWidget *owner) -> TfrmCustom * {
                return new TfrmConfigOptions(composition, owner);
            });
        }
        changeCatalogue(QStringLiteral("UPDATE ABHGNR SET OPT_FRAMECLASS = ? WHERE A_NR = ?"),
                        {QString::fromLatin1(c.frameClass), c.design.configuration});
        if (c.code != nullptr)
            changeCatalogue(QStringLiteral("UPDATE ABHGNR SET A_NAME = ? WHERE A_NR = ?"),
                            {QString::fromLatin1(c.code), c.design.configuration});
        for (const GridHeights heights : {GridHeights::Distances, GridHeights::Elevations}) {
            const QString what = QStringLiteral("%1 on %2, %3")
                                     .arg(QLatin1String(c.name))
                                     .arg(c.design.configuration)
                                     .arg(heights == GridHeights::Distances ? QStringLiteral("distances")
                                                                            : QStringLiteral("levels"));
            SCOPED_TRACE(what.toStdString());
            designedInput.Clear();
            modifiedInput.Clear();
            const std::int64_t key = DesignedByTheForm(c.design, heights);
            if (key == 0)
                continue;
            if (c.key == GUI_UBOLT_MATERIAL_IDX) {
                // A U-bolt of the second material (digit 7: 3) in the parts list.
                QString uBolt;
                for (int p = 1; p <= PartList.Count; ++p)
                    if (QString::number(PartList.KB_BTL_8[p]).startsWith(QLatin1String("40")))
                        uBolt = QString::number(PartList.KB_BTL_8[p]);
                EXPECT_EQ(uBolt.mid(6, 1), QStringLiteral("3")) << "the U-bolt: " << uBolt.toStdString();
            }
            TsettingsRecord designed{};
            ASSERT_TRUE(designedInput.TryGetValue(c.key, designed)) << "the form offers the choice";
            EXPECT_EQ(SettingToText(designed), QString::fromLatin1(c.chosen));
            ExpectModifyNextGivesItBack(key, what);
            ExpectModifyCollectsTheDesignedSettings();
            TsettingsRecord modified{};
            ASSERT_TRUE(modifiedInput.TryGetValue(c.key, modified));
            EXPECT_EQ(SettingToText(modified), SettingToText(designed)) << "Modify shows the choice stored";
        }
    }
}
