// The designer's parts list names each part for what it is. The demo
// catalogue says what a row is through its ITM symbol (`ZP_<role>`, by the
// leading digits of its part number); a product type name that contradicts
// it misleads the engineer reading the parts list, the sheet and the exports:
// the nuts of every rod hanger were listed as four "Turnbuckle"s, the clevis
// as "Hexagon nut", the pad plate of a seated spring as "Eye nut", the
// constant hanger as "Spring hanger", the dynamic clamp as "Shock absorber
// with weld-on bracket" and the strut as "Energy absorber".
#include "LanguageModuleFixture.h"
#include "common/btlname_rc.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

class WalkDesignPartNames : public LanguageModuleFixture
{};

/// (type code, ITM role) of every row of one catalogue table's CSV file.
std::vector<std::pair<int, QString>> CodesAndRoles(const QString &file, const QString &codeColumn,
                                                   const QString &roleColumn)
{
    std::vector<std::pair<int, QString>> rows;
    QFile csv(QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/assets/catalogue/") + file);
    EXPECT_TRUE(csv.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
    QTextStream in(&csv);
    const QStringList header = in.readLine().split(u',');
    const int code = header.indexOf(codeColumn);
    const int role = header.indexOf(roleColumn);
    EXPECT_GE(code, 0) << codeColumn.toStdString();
    EXPECT_GE(role, 0) << roleColumn.toStdString();
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(u',');
        if (code >= 0 && role >= 0 && std::max(code, role) < fields.size() && !fields.at(code).isEmpty())
            rows.emplace_back(fields.at(code).toInt(), fields.at(role));
    }
    return rows;
}

TEST_F(WalkDesignPartNames, EveryCatalogueRowIsNamedForItsRole)
{
    // The words one of which the English name of a row of that role holds
    // (names are short for the parts list column: "Const.", "Conn.", "ext.").
    const QMap<QString, QStringList> words{
        {QStringLiteral("ZP_NUT"), {QStringLiteral("nut")}},
        {QStringLiteral("ZP_CLEVIS"), {QStringLiteral("Clevis"), QStringLiteral("Connecting plate"), QStringLiteral("Conn. plate"), QStringLiteral("Intermediate piece")}},
        {QStringLiteral("ZP_EYE_NUT"), {QStringLiteral("Eye nut"), QStringLiteral("Connecting plate")}},
        {QStringLiteral("ZP_PAD_PLATE"), {QStringLiteral("plate")}},
        {QStringLiteral("ZP_SLIDE_PLATE"), {QStringLiteral("Slide plate")}},
        {QStringLiteral("ZP_CONST_HANGER"), {QStringLiteral("Constant hanger"), QStringLiteral("Const. hanger"), QStringLiteral("Turnbuckle")}},
        {QStringLiteral("ZP_SHOCK_ABSORBER"), {QStringLiteral("Shock absorber")}},
        {QStringLiteral("ZP_ENERGY_ABSORBER"), {QStringLiteral("Energy absorber")}},
        {QStringLiteral("ZP_EXTENSION"), {QStringLiteral("extension"), QStringLiteral("ext.")}},
        {QStringLiteral("ZP_STRUT"), {QStringLiteral("strut")}},
        {QStringLiteral("ZP_DYN_CLAMP"), {QStringLiteral("clamp")}},
        {QStringLiteral("ZP_SWAY_BRACE"), {QStringLiteral("Sway brace")}},
        {QStringLiteral("ZP_BEARING"), {QStringLiteral("bearing"), QStringLiteral("riser clamp")}},
        {QStringLiteral("ZP_ROLLER_BEARING"), {QStringLiteral("roller bearing")}},
        {QStringLiteral("ZP_SHOE"), {QStringLiteral("shoe")}},
        {QStringLiteral("ZP_STANCHION"), {QStringLiteral("stanchion")}},
        {QStringLiteral("ZP_COLD_CLAMP"), {QStringLiteral("clamp"), QStringLiteral("clamp base")}},
        {QStringLiteral("ZP_PIPE_CLAMP"), {QStringLiteral("Pipe clamp")}},
        {QStringLiteral("ZP_RISER_CLAMP"), {QStringLiteral("Riser clamp")}},
        {QStringLiteral("ZP_CLAMP_BASE"), {QStringLiteral("Clamp base")}},
    };
    std::vector<std::pair<int, QString>> rows = CodesAndRoles(QStringLiteral("PGSTAT.csv"), QStringLiteral("STA_KBEZ"),
                                                              QStringLiteral("STA_SM_TABLE"));
    for (const QString &table : {QStringLiteral("DYN"), QStringLiteral("CLD"), QStringLiteral("RSL")}) {
        const QString file = table == u"DYN" ? QStringLiteral("PGDYNA.csv")
                             : table == u"CLD" ? QStringLiteral("PGCLDSTA.csv")
                                               : QStringLiteral("PGRSRSL.csv");
        for (auto &row : CodesAndRoles(file, table + QStringLiteral("_KBEZ"), table + QStringLiteral("_SM_TABLE")))
            rows.push_back(row);
    }
    QMap<int, QString> wrong;
    int checked = 0;
    for (const auto &[code, role] : rows) {
        const auto found = words.constFind(role);
        if (found == words.cend())
            continue;
        const QString name = ProductTypeName(code);
        ++checked;
        const bool fits = std::any_of(found->cbegin(), found->cend(),
                                      [&name](const QString &word) { return name.contains(word, Qt::CaseInsensitive); });
        if (!fits)
            wrong.insert(code, role + QStringLiteral(": ") + name);
    }
    EXPECT_GE(checked, 1000);
    EXPECT_TRUE(wrong.isEmpty()) << QStringList(wrong.values()).join(QStringLiteral("; ")).toStdString();
}

} // namespace
