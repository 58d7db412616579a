#pragma once

// Test support of the calculation: the working state, the support record
// and the configuration start empty in every test, messages go to a
// scripted presenter, and (for the catalogue tests) the standard-part and
// dynamic-part tables hold only the rows a test puts there.

#include "calc/uCalcState.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/CatalogueFixture.h"
#include "data/store/KFields.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

/// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zapra::test {

/// Puts the calculation's globals back to a fresh run.
inline void ResetCalcGlobals()
{
    Calc = TCalcState();
    CalcInputs = TCalcInputs();
    KFields = TKFields();
    T_ABHG_Rec = TABHG_Row();
    T_STA_Rec = TSTA_Row();
    T_DYN_Rec = TDYN_Row();
    T_RSL_Rec = TRSL_Row();
    T_CLD_Rec = TCLD_Row();
    ClearTxtFmt(CalcMessage);
    LastMessageText.clear();
    ReadStatus = 0;
    OwnWeight = 0.0;
    InteractiveMessages = true;
}

/// The eight letters of the configuration name.
inline void SetConfigurationName(const QString &name)
{
    MoveStr2Chars(T_ABHG_Rec.A_NAME, name);
}

inline void SetKey(TFixedChars<8> &key, const QString &digits)
{
    MoveStr2Chars(key, digits);
}

inline QString KeyString(const TFixedChars<8> &key)
{
    return QString(reinterpret_cast<const QChar *>(key.data()), 8);
}

/// A spring seated on the steel (configuration letter 7 "A", a hanger key
/// of type group 25) stands above the level its rods hang from, with its
/// seat on the load flange: `counted` is what the chain took for them (the
/// hanger, the blocking and the seat: the chain when they were appended),
/// `reach` how far its rod reaches above the steel through them (the
/// spring's height there, E less the blocking, and the seat). Both 0 for
/// any other support.
struct TAboveTheSteel
{
    long counted = 0;
    long reach = 0;
};

inline TAboveTheSteel SeatedSpringAboveTheSteel()
{
    const double key = Calc.SelectedHangerKey;
    if (ConfigurationLetter(7) != u'A' || key < 25000000.0 || key >= 26000000.0)
        return {};
    const long counted = static_cast<long>(Calc.HangerChainLength);
    return {counted, counted - 2L * KFields.K_BLOCKIER};
}

/// A test of the calculation without a catalogue.
class CalcTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetCalcGlobals(); }
    void TearDown() override { ResetCalcGlobals(); }

    TScriptedMessagePresenter messages;
    TScopedMessagePresenter scope{&messages};
};

/// One standard part of a test's catalogue.
struct TStdPartRow
{
    double Key;
    QString PartNr = QStringLiteral("100000");
    QString PartNrK = QString(); ///< empty: no design for increased requirements
    int E = 0;
    int X = 0;
    int Adm = 0;
    int Width = 0;
    int WidthM = 0;
    double Weight = 0.0;
    double WeightPerMetre = 0.0;
};

/// A test of the calculation on fresh databases whose standard-part and
/// dynamic-part tables hold the test's rows only.
class CalcCatalogueTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ResetCalcGlobals();
        catalogue().exec(QStringLiteral("DELETE FROM PGSTAT"));
        catalogue().exec(QStringLiteral("DELETE FROM PGDYNA"));
        data::ReleaseCatalogueTables();
    }

    void TearDown() override
    {
        ResetCalcGlobals();
        CatalogueFixture::TearDown();
    }

    void addStandardParts(std::initializer_list<TStdPartRow> rows)
    {
        for (const TStdPartRow &r : rows)
            catalogue().exec(QStringLiteral("INSERT INTO PGSTAT (STA_NRN, STA_L_NR, STA_L_NR_K, STA_E, STA_X, STA_ADM, "
                                            "STA_BREITE, STA_BREITE_M, STA_GEW, STA_GEW_VER) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {r.Key, r.PartNr, r.PartNrK.isEmpty() ? QVariant() : QVariant(r.PartNrK), r.E, r.X, r.Adm,
                              r.Width, r.WidthM, r.Weight, r.WeightPerMetre});
        data::ReleaseCatalogueTables();
    }

    /// One load group of a load-group table ("LGH", "LGK", "LGI", ...).
    struct TLoadGroupRow
    {
        int Group;
        double MaxLoad; ///< kN
        int StandardGroup = 0;
        double MinLoad = 0.0;
    };

    /// Replaces the rows of a load-group table by these.
    void setLoadGroups(const QString &kind, std::initializer_list<TLoadGroupRow> rows)
    {
        catalogue().exec(QStringLiteral("DELETE FROM TXTTAB WHERE TXT_KZ = ?"), {kind});
        for (const TLoadGroupRow &r : rows)
            catalogue().exec(QStringLiteral("INSERT INTO TXTTAB (TXT_KZ, TXT_NR, TXT_NUM, TXT_TEXT, TXT_PRF_B, TXT_PRF_T) "
                                            "VALUES (?, ?, ?, ?, ?, ?)"),
                             {kind, r.Group, r.MaxLoad, QString::number(r.Group), r.StandardGroup, r.MinLoad});
        data::ReleaseCatalogueTables();
    }

    /// A price of a part number in the project's currency.
    void addPrice(const QString &partNr, double price)
    {
        catalogue().exec(QStringLiteral("INSERT INTO PGCURE (CUR_IDX, CUR_L_NR, CUR_BRT, CUR_PRS, CUR_PRS_FACTOR, "
                                        "CUR_PRS_HD, CUR_PRS_HD_FACTOR, CUR_RABAT) VALUES (1, ?, 0, ?, 1, ?, 1, 1)"),
                         {partNr, price, price});
        data::ReleaseCatalogueTables();
    }

    void addDynamicParts(std::initializer_list<double> keys)
    {
        for (double key : keys)
            catalogue().exec(QStringLiteral("INSERT INTO PGDYNA (DYN_NRN, DYN_L_NR, DYN_GEW) VALUES (?, '300000', 1)"),
                             {key});
        data::ReleaseCatalogueTables();
    }
};

/// A test of the pipe-side parts over the demo catalogue as shipped (the
/// clamp, dynamic-part, cold-part, diameter and temperature tables), with
/// the calculation's globals fresh and the message boxes scripted.
class DemoCatalogueCalcTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ResetCalcGlobals();
    }

    void TearDown() override
    {
        ResetCalcGlobals();
        CatalogueFixture::TearDown();
    }

    TScriptedMessagePresenter messages;
    TScopedMessagePresenter scope{&messages};
};

} // namespace zapra::test
