// Demo supports calculated through the import's entry and kept as drawing
// record sets (tests/fixtures/supports/calculated/calc-<name>.support, or
// one folder up once the demo pictures let the drawing tests draw it):
// `make supports` draws what the calculation hands the drawing library.
// Each family adds its demo configuration as one line of the table below;
// ZAPRA_UPDATE_GOLDEN=1 writes the record sets anew (look at
// `make supports` before committing them).

#include "EndToEndSupport.h"

#include "SupportRecordSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <string>

using namespace zapra::test;

namespace {

/// One demo configuration calculated with one ordinary input.
struct CalculatedRecordSetCase
{
    const char *name; ///< the record set: tests/fixtures/supports/<name>.support
    int configuration;
    double load, movement, diameter, headroom;
    const char *what; ///< the input in words, written as the file's comment
    std::function<void()> prepare; ///< completes the design (may be empty)
};

const std::vector<CalculatedRecordSetCase> &CalculatedRecordSetCases()
{
    static const std::vector<CalculatedRecordSetCase> cases = {
        {"calc-101", 101, 10.0, -20.0, 114.3, 2600.0,
         "Configuration 101 (seated spring hanger) calculated: 10 kN, -20 mm, D 114.3, 200 degC, headroom 2600 mm.",
         {}},
        // Low enough for each rod to be one piece: the two-rod layout under
        // seated springs does not draw a full piece with its coupling.
        // A light load and a short headroom: the low spring hanger of the
        // demo catalogue on its pad plate, a tie rod under it.
        {"calc-101-low", 101, 6.0, -10.0, 88.9, 2200.0,
         "Configuration 101 (low spring hanger on a pad plate) calculated: 6 kN, -10 mm, D 88.9, 100 degC, "
         "headroom 2200 mm.",
         [] { KFields.K_TEM = 100; }},
        // Without a pad plate, so the rod's nuts sit on the spring's own
        // flange.
        {"calc-101-flange", 101, 10.0, -20.0, 114.3, 2600.0,
         "Configuration 101 (spring hanger seated on the steel) calculated without a pad plate: 10 kN, -20 mm, "
         "D 114.3, 200 degC, headroom 2600 mm.",
         [] { KFields.K_AUFLAGER_KZ = false; }},
        // As the input form designs it: the top connection it offers
        // first, the weld-on clevis plate, the spring hung below it.
        {"calc-102", 102, 10.0, -20.0, 114.3, 2600.0,
         "Configuration 102 (spring hanger hung from a weld-on clevis plate) calculated: 10 kN, -20 mm, D 114.3, "
         "200 degC, headroom 2600 mm.",
         [] { KFields.K_AN_GEB = 75; }},
        {"calc-103", 103, 15.0, -30.0, 168.3, 2200.0,
         "Configuration 103 (twin seated springs over a beam) calculated: 15 kN, -30 mm, D 168.3, 200 degC, "
         "both tops 2200 mm above the beam's underside, width 400 mm.",
         [] {
             KFields.K_H_ZHL = 3;
             KFields.K_HM_Q_2 = KFields.K_HM_Q_1;
             KFields.K_HM_Q_3 = 0;
             KFields.K_BREITE = 400;
         }},
        {"calc-118", 118, 8.0, 30.0, 114.3, 4100.0,
         "Configuration 118 (spring hanger under a beam clamp on IPE 200) calculated: 8 kN, +30 mm, D 114.3, "
         "200 degC, headroom 4100 mm.",
         [] {
             KFields.K_AN_GEB = 78;
             KFields.K_KLM_NR = 1;
             KFields.K_KLM_HH = 200;
         }},
        {"calc-301", 301, 10.0, 0.0, 114.3, 1200.0,
         "Configuration 301 (rigid strut on a bracket by width) calculated: 10 kN, X 10 mm, Y 5 mm, D 114.3, "
         "200 degC, width 150 mm, headroom 1200 mm.",
         [] {
             KFields.K_BREITE = 150;
             KFields.K_WEG_X = 10;
             KFields.K_WEG_Y = 5;
         }},
        {"calc-302", 302, 10.0, 0.0, 168.3, 1500.0,
         "Configuration 302 (rigid strut) calculated: 10 kN, X 10 mm, Y 5 mm, D 168.3, 200 degC, width 150 mm, "
         "headroom 1500 mm.",
         [] {
             KFields.K_BREITE = 150;
             KFields.K_WEG_X = 10;
             KFields.K_WEG_Y = 5;
         }},
        {"calc-303", 303, 10.0, 0.0, 168.3, 1500.0,
         "Configuration 303 (shock absorber with extension) calculated: 10 kN, X 10 mm, Y 10 mm, D 168.3, 200 degC, "
         "width 150 mm, headroom 1500 mm.",
         [] {
             KFields.K_BREITE = 150;
             KFields.K_WEG_X = 10;
             KFields.K_WEG_Y = 10;
         }},
        {"calc-304", 304, 10.0, 0.0, 168.3, 734.0,
         "Configuration 304 (energy absorber) calculated: 10 kN, X 10 mm, Y 10 mm, D 168.3, 200 degC, width 150 mm, "
         "headroom 734 mm.",
         [] {
             KFields.K_BREITE = 150;
             KFields.K_WEG_X = 10;
             KFields.K_WEG_Y = 10;
         }},
        {"calc-305", 305, 10.0, 10.0, 168.3, 754.0,
         "Configuration 305 (sway brace) calculated: 10 kN, +10 mm, D 168.3, 200 degC, width 150 mm, headroom 754 mm.",
         [] { KFields.K_BREITE = 150; }},
        {"calc-306", 306, 10.0, 10.0, 168.3, 1500.0,
         "Configuration 306 (angulation spring with extension) calculated: 10 kN, +10 mm, D 168.3, 200 degC, "
         "width 150 mm, headroom 1500 mm.",
         [] { KFields.K_BREITE = 150; }},
        {"calc-120", 120, 25.0, 0.0, 168.3, 3500.0,
         "Configuration 120 (rigid rod hanger on a beam clamp, IPE 200) calculated: 25 kN, D 168.3, 200 degC, "
         "headroom 3500 mm.",
         [] {
             KFields.K_AN_GEB = 78;
             KFields.K_KLM_NR = 1;
             KFields.K_KLM_HH = 200;
         }},
        {"calc-111", 111, 15.0, 0.0, 168.3, 524.0,
         "Configuration 111 (spring support on a clamp base) calculated: 15 kN, D 168.3, 200 degC, on its exact "
         "height of 524 mm (no additional base).",
         {}},
        {"calc-201", 201, 5.0, 0.0, 114.3, 600.0,
         "Configuration 201 (insulated cold clamp on a cold support bearing 52, standing on the steel) calculated: "
         "5 kN, D 114.3, -50 degC, height 600 mm (the bearing's own).",
         [] { KFields.K_TEM = -50; }},
        {"calc-202", 202, 15.0, 0.0, 168.3, 600.0,
         "Configuration 202 (insulated cold clamp, insulation class 2, on a roller bearing 53) calculated: 15 kN, "
         "D 168.3, -50 degC, height 600 mm.",
         [] {
             KFields.K_TEM = -50;
             KFields.K_CLD_ISO_IDX = 2;
         }},
        {"calc-203", 203, 15.0, 0.0, 168.3, 600.0,
         "Configuration 203 (insulated cold clamp, insulation class 2, on a bearing 52) calculated: 15 kN, D 168.3, "
         "-50 degC, height 600 mm.",
         [] {
             KFields.K_TEM = -50;
             KFields.K_CLD_ISO_IDX = 2;
         }},
        {"calc-204", 204, 40.0, 0.0, 168.3, 1000.0,
         "Configuration 204 (cold stanchion of kind 1) calculated: 40 kN, D 168.3, -50 degC, height 1000 mm.",
         [] {
             KFields.K_TEM = -50;
             CalcInputs.StanchionIndex = 1;
         }},
        {"calc-112", 112, 15.0, 0.0, 168.3, 1000.0,
         "Configuration 112 (cold stanchion on a spring support) calculated: 15 kN, D 168.3, -50 degC, "
         "height 1000 mm.",
         [] { KFields.K_TEM = -50; }},
    };
    return cases;
}

class CalculatedRecordSets : public EndToEndCalcTest
{
};

TEST_F(CalculatedRecordSets, EachDemoConfigurationCalculatedIsKeptAsItsRecordSet)
{
    const bool update = qEnvironmentVariableIntValue("ZAPRA_UPDATE_GOLDEN") == 1;
    for (const CalculatedRecordSetCase &c : CalculatedRecordSetCases()) {
        SCOPED_TRACE(c.name);
        Design(c.configuration, c.load, c.movement, c.diameter, c.headroom);
        if (c.prepare)
            c.prepare();
        const int result = CalculateAsImport();
        ASSERT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();

        zapra::tools::SupportRecordSet set;
        set.name = c.name;
        set.parts = Uebergabe1;
        set.view = Uebergabe2;
        set.dimensions = Uebergabe3;
        set.rods = Uebergabe4;
        const std::string text = zapra::tools::formatSupportRecordSet(set, c.what);

        // Read back, the records the drawing library is handed are those
        // the calculation wrote (texts up to their padding).
        const zapra::tools::SupportRecordSet back = zapra::tools::parseSupportRecordSet(text);
        EXPECT_EQ(back.name, c.name);
        for (int i = 0; i < 30 && Uebergabe1.Items[i].TypeCode[0] > u'0'; ++i) {
            EXPECT_EQ(E2eText(back.parts.Items[i].TypeCode), E2eText(Uebergabe1.Items[i].TypeCode).trimmed()) << i;
            EXPECT_EQ(E2eText(back.parts.Items[i].LengthText), E2eText(Uebergabe1.Items[i].LengthText).trimmed()) << i;
            EXPECT_EQ(E2eText(back.parts.Items[i].PositionText), E2eText(Uebergabe1.Items[i].PositionText).trimmed())
                << i;
        }
        EXPECT_EQ(std::memcmp(&back.rods, &Uebergabe4, sizeof Uebergabe4), 0);
        EXPECT_EQ(E2eText(back.view.TotalHeightText).trimmed(), E2eText(Uebergabe2.TotalHeightText).trimmed());
        EXPECT_EQ(E2eText(back.view.SuspensionCode).trimmed(), E2eText(Uebergabe2.SuspensionCode).trimmed());
        EXPECT_EQ(back.dimensions.PipeDiameter, Uebergabe3.PipeDiameter);
        EXPECT_EQ(back.dimensions.Blocking, Uebergabe3.Blocking);

        // Kept in calculated/ until the demo graphic database has every
        // picture it looks up; then it moves up beside the other sets.
        const QString drawn = QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/tests/fixtures/supports/%1.support").arg(c.name);
        const QString file = QFileInfo::exists(drawn)
                                 ? drawn
                                 : QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/tests/fixtures/supports/calculated/%1.support")
                                       .arg(c.name);
        if (update) {
            QDir().mkpath(QFileInfo(file).absolutePath()); // calculated/ is empty once every set draws
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
            out.write(QByteArray::fromStdString(text));
        }
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << file.toStdString() << " missing; ZAPRA_UPDATE_GOLDEN=1 writes it";
        EXPECT_EQ(kept.readAll().toStdString(), text) << file.toStdString()
                                                      << " differs; ZAPRA_UPDATE_GOLDEN=1 writes it anew";
    }
}

} // namespace
