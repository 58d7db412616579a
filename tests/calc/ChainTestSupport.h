#pragma once

// Test support of the dimension chain and the parts list: fresh catalogue
// tables that hold only the rows a test writes (any column by name), the
// chain's working values, the parts list and the drawing records reset.

#include "CalcTestSupport.h"

#include "calc/uChainState.h"
#include "common/FormatSettings.h"
#include "data/catalogue/TXTTAB.h"
#include "data/catalogue/uCalcGlobals.h"
#include "data/store/BRIDGE.h"
#include "data/store/KONBTL.h"
#include "data/store/uPartBuffer.h"

#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace zapra::test {

using TChainColumns = std::initializer_list<std::pair<const char *, QVariant>>;

class ChainCatalogueTest : public CalcCatalogueTest
{
protected:
    void SetUp() override
    {
        CalcCatalogueTest::SetUp();
        for (const char *table : {"PGRSRSL", "PGCLDSTA", "PGCURE"})
            catalogue().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        data::ReleaseCatalogueTables();
        resetChain();
    }

    void TearDown() override
    {
        resetChain();
        CalcCatalogueTest::TearDown();
    }

    void resetChain()
    {
        Chain = TChainState();
        ChainInputs = TChainInputs();
        ClearPartList();
        ClearPartBuffer();
        PsPriceVariant = false;
        ClampVariantCode.clear();
        FormatSettings().DecimalSeparator = QLatin1Char('.');
        PrintSettings = TPrintSettings();
        CnStandard = false;
    }

    /// One row of a catalogue table, columns by name.
    void insertRow(const char *table, TChainColumns columns)
    {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (const auto &[name, value] : columns) {
            names << QLatin1String(name);
            marks << QStringLiteral("?");
            values << value;
        }
        // Clamps of the extended load range are hidden; a test's clamps
        // belong to the standard range unless it says otherwise.
        if (QLatin1String(table) == QLatin1String("PGRSRSL") && !names.contains(QLatin1String("RSL_EXTRA"))) {
            names << QStringLiteral("RSL_EXTRA");
            marks << QStringLiteral("?");
            values << 0;
        }
        catalogue().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(QLatin1String(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                         values);
        data::ReleaseCatalogueTables();
    }

    /// A steel profile of the text table.
    void addProfile(int number, int height, int width)
    {
        insertRow("TXTTAB", {{"TXT_KZ", QStringLiteral("PRF")}, {"TXT_NR", number}, {"TXT_NUM", height},
                             {"TXT_TEXT", QStringLiteral("HEB")}, {"TXT_PRF_B", width}, {"TXT_PRF_T", 10.0}});
    }

    /// Slot `slot` holds `count` of part `key`.
    static void setSlot(int slot, double key, int count = 1)
    {
        KFields.K_BTL_8[slot] = key;
        KFields.K_ANZ[slot] = static_cast<std::int16_t>(count);
    }

    static QString entryCode(int entry)
    {
        return QString(reinterpret_cast<const QChar *>(Uebergabe1.Items[entry - 1].TypeCode), 9);
    }
    static QString entryNumber(int entry)
    {
        return QString(reinterpret_cast<const QChar *>(Uebergabe1.Items[entry - 1].LengthText), 5);
    }
    static QString entryPosition(int entry)
    {
        return QString(reinterpret_cast<const QChar *>(Uebergabe1.Items[entry - 1].PositionText), 3);
    }
};

} // namespace zapra::test
