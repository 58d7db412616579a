// An ALIAS file gives the heights of a support as elevations only ("Elev
// 1/L", "Elev 2/R", "Elev 3"). Imported over fresh databases, it designs
// every row that a text file with the same heights as distances ("DIM 1")
// designs, with the same headroom and the same parts.

#include "ImportDemoRows.h"
#include "ImportFixture.h"
#include "calc/uCalcState.h"
#include "common/TextFiles.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/store/KFields.h"
#include "import/gui/MIV20.h"
#include "import/gui/MIV20I.h"
#include "support/DataModulesFixture.h"

#include <QMap>
#include <QSqlQuery>

#include <gtest/gtest.h>

using zapra::data::DatabaseKind;

namespace {

/// A row of both files: the configuration as the file writes it, its
/// inputs, the headroom and the elevation of the lower level (the pipe of a
/// hanging support, the steel under a standing one).
struct TElevationRow
{
    const char *configuration;
    const char *temperature;
    int headroom;
    const char *load;
    const char *moveZ;
    const char *pipe;
    int lowerLevel;
    /// The pin-to-pin width of the two-rod hanger, which needs one that
    /// clears its pipe (empty: none given).
    const char *width = "";
};

/// The import's demo designs (each with a lower level of its own, some below
/// the plant's zero) and a two-rod hanger, whose two top points the ALIAS
/// file gives as "Elev 1/L" and "Elev 2/R" and its pipe as "Elev 3".
std::vector<TElevationRow> Rows()
{
    std::vector<TElevationRow> rows;
    int level = -3000;
    for (const auto &d : zapra::test::ImportDemoDesigns) {
        rows.push_back({d.configuration, d.temperature, QString::fromLatin1(d.headroom).toInt(), d.load, d.moveZ, d.pipe,
                        level});
        level += 2500;
    }
    rows.push_back({"3", "200", 2200, "15", "-30", "114,3", 8500, "600"});
    return rows;
}

bool TwoTops(const TElevationRow &row) { return QLatin1String(row.configuration) == QLatin1String("3"); }

class ImportElevations : public zapra::test::DataModulesFixture
{
protected:
    void SetUp() override
    {
        DataModulesFixture::SetUp();
        ResetImportOptions();
        dialogs.firstRow = true;
        previousDialogs = SetImportDialogs(&dialogs);
    }
    void TearDown() override
    {
        SetImportDialogs(previousDialogs);
        ResetImportOptions();
        KFields = TKFields{};
        CalcInputs = TCalcInputs{};
        InteractiveMessages = true;
        DataModulesFixture::TearDown();
    }

    /// `lines` written as the file `name`, loaded into a new import form and
    /// generated; the stored supports by hanger mark: "code headroom | parts".
    QMap<QString, QString> generate(const QStringList &lines, const QString &name)
    {
        connection(DatabaseKind::Project).exec(QStringLiteral("DELETE FROM KONBTL10"));
        connection(DatabaseKind::Project).exec(QStringLiteral("DELETE FROM KONSTR10"));
        const QString file = folder() + QLatin1Char('/') + name;
        zapra::SaveTextFileLines(file, lines, zapra::TTextEncoding::Windows1252);
        TFMIV20 form;
        form.OptionsChecked = true;
        form.ShowProtocolAfterRun = false;
        form.ImportData->OpenDialogImportFile = [file](QString &chosen, int &index) {
            chosen = file;
            index = 1;
            return true;
        };
        form.ImportDataBtnClick();
        EXPECT_EQ(form.ImportDataGrid->RowCount(), lines.size()) << name.toStdString(); // with the caption row
        form.RunGeneration();

        QMap<QString, QString> stored;
        QSqlQuery q = connection(DatabaseKind::Project)
                          .exec(QStringLiteral("SELECT K_F_NR_AUS, TRIM(K_POS_NR), K_FMT_NR, K_HOEHE_GES FROM KONSTR10"));
        while (q.next()) {
            QStringList parts;
            QSqlQuery p = connection(DatabaseKind::Project)
                              .exec(QStringLiteral("SELECT TRIM(KB_BTL), KB_ANZ, TRIM(KB_ZUS) FROM KONBTL10 WHERE "
                                                   "KB_F_NR_AUS = ? ORDER BY KB_POS"),
                                    {q.value(0)});
            while (p.next())
                parts << QStringLiteral("%1 x%2 %3").arg(p.value(0).toString()).arg(p.value(1).toInt()).arg(p.value(2).toString());
            stored.insert(q.value(1).toString(), QStringLiteral("%1 H%2 | %3")
                                                     .arg(q.value(2).toInt())
                                                     .arg(q.value(3).toInt())
                                                     .arg(parts.join(QStringLiteral(", "))));
        }
        return stored;
    }

    zapra::test::RecordingDialogs dialogs;
    IImportDialogs *previousDialogs = nullptr;
};

} // namespace

TEST_F(ImportElevations, AnAliasFileDesignsEveryRowADistanceFileOfTheSameHeightsDesigns)
{
    const std::vector<TElevationRow> rows = Rows();
    QStringList distances{QStringLiteral("Hanger mark;Config. No;Temp;DIM 1;Load;Move Z;Pipe;Width")};
    QStringList elevations{QStringLiteral("Hanger mark;Config-No;Temp;Elev 1/L;Elev 2/R;Elev 3;Load;HydroLoad;Insul;"
                                          "MoveX;MoveY;MoveZ;Width;X_coor;Y_coor;Z_Coor;Pipe;Rot_Z")};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TElevationRow &r = rows[i];
        const QString mark = QStringLiteral("E-%1").arg(i + 1);
        distances << QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8")
                         .arg(mark, QLatin1String(r.configuration), QLatin1String(r.temperature))
                         .arg(r.headroom)
                         .arg(QLatin1String(r.load), QLatin1String(r.moveZ), QLatin1String(r.pipe), QLatin1String(r.width));
        // The upper level first: the building connection above a hanging
        // pipe, the pipe above the steel of a standing support.
        const int upper = r.lowerLevel + r.headroom;
        const QString levels = TwoTops(r) ? QStringLiteral("%1;%1;%2").arg(upper).arg(r.lowerLevel)
                                          : QStringLiteral("%1;%2;0").arg(upper).arg(r.lowerLevel);
        elevations << QStringLiteral("%1;%2;%3;%4;%5;;;;;%6;%7;;;;%8;0")
                          .arg(mark, QLatin1String(r.configuration), QLatin1String(r.temperature), levels,
                               QLatin1String(r.load), QLatin1String(r.moveZ), QLatin1String(r.width),
                               QLatin1String(r.pipe));
    }

    const QMap<QString, QString> byDistance = generate(distances, QStringLiteral("plant.txt"));
    const QMap<QString, QString> byElevation = generate(elevations, QStringLiteral("plant.ALX"));
    ASSERT_EQ(byDistance.size(), static_cast<qsizetype>(rows.size()));
    ASSERT_EQ(byElevation.size(), static_cast<qsizetype>(rows.size()));
    int designed = 0;
    for (auto it = byDistance.cbegin(); it != byDistance.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString() + ": " + it.value().toStdString());
        if (!it.value().startsWith(QStringLiteral("0 ")))
            continue;
        ++designed;
        EXPECT_EQ(byElevation.value(it.key()), it.value());
    }
    // Only the row without a load is refused (8080), by both files alike.
    EXPECT_EQ(designed, static_cast<int>(rows.size()) - 1);
    for (auto it = byElevation.cbegin(); it != byElevation.cend(); ++it)
        EXPECT_EQ(it.value().section(u' ', 0, 0), byDistance.value(it.key()).section(u' ', 0, 0)) << it.key().toStdString();
}
