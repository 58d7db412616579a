#pragma once

// The positioned parts of a Z3D model file: the support's part slots are
// walked in order and each catalogue part gets one or more entries of
// Z3DParts (order number, flags, length, pipe, width, X, Y, Z, top
// connection), its accessories entries of Z3DExtras. The letters of the
// configuration name choose the family that walks the slots:
//   letter 1 "C"                 cold support, every part a cold part
//   letter 4 "Y", "F" or "G"     dynamic support
//   letter 4 "R" or letter 5 "E" one chain
//   letter 5 "T"                 a centre chain, paired side entries below a beam
//   letter 5 "D"                 paired side entries, a centre chain from a beam or clamp
// anything else places nothing.
//
// Z runs along the support in slot order: an entry carries the running
// height at its start, the height then grows by the part's length. The walk
// reads the catalogue rows into the readers' row buffers (T_STA_Rec,
// T_RSL_Rec, T_DYN_Rec, T_CLD_Rec) and, for accessories, FindStandardPart
// through Calc.PartKey; both keep what was read last.

#include <QString>

#include <cstdint>

namespace zapra {
struct T_BTLE_rec;
}

/// Where a rod piece and its coupling go.
enum class TRodPieceVariant
{
    Chain,      ///< one chain: running Y and height
    Pair,       ///< side parts under a beam: left at Y, right at +half, one height
    Centre,     ///< centre chain: Y 0, running height
    Left,       ///< two-sided: left side, left height
    Right,      ///< two-sided: right side, right height
    CentreD,    ///< two-sided support's centre chain: Y 0, running height
};

class TZ3dPlacement
{
public:
    explicit TZ3dPlacement(bool ForPelForge);

    /// Fills Z3DParts and Z3DExtras (reset by the header) for the family of
    /// T_ABHG_Rec.A_NAME.
    void Place();
    /// The height correction of a family-F support (after the heading).
    void ApplyHeightCorrection();

    // The steps the families share.
    void PlaceRodPieceWithCoupling(TRodPieceVariant Variant);
    void AddAccessoryEntries(int Entry);
    void AddCouplingAccessories(int Entry);
    void FindAccessoryPart(int SizeCode);
    void SetZ3DPartFlags(int Entry);
    void PlaceTwoSidedHeadParts();

    // Walk state, readable for tests.
    int Slot = 0;        ///< i
    QString Part;        ///< P: the slot's 8 digits
    int Y = 0;           ///< running lateral offset
    int Z = 0;           ///< running height (the right height of a two-sided support)
    int LeftZ = 0;       ///< left height of a two-sided support
    int Rod = 0;         ///< r
    bool ClampBase = false;
    int X71 = 0;
    QString CouplingOrderNo;
    std::int16_t CouplingAccessories = 0;

private:
    enum class TFamily
    {
        None,
        Cold,
        Dynamic,
        Chain,
        CentreBeam,
        TwoSided
    };

    bool NextSlot();
    int NewEntry();
    int RestLength() const;
    QString SlotPart(int slot) const;
    QString G2() const { return Part.left(2); }
    QString G3() const { return Part.left(3); }
    QChar P(int k) const { return Part.at(k - 1); }
    void SetP(int k, QChar c) { Part[k - 1] = c; }
    bool ReadStandard();
    bool ReadClamp();
    bool ReadDynamic();
    bool ReadCold();
    void Turn(int Entry);

    void PlaceCold(bool fromStart);
    void PlaceDynamic();
    void PlaceChain();
    void PlaceCentreBeam();
    void PlaceTwoSided();

    void ChainSlot();
    void ColdSlot();
    bool Rods(TRodPieceVariant Variant, int *restEntry = nullptr);
    void TopConnection(int Entry);
    void Group114(int Entry);
    void Group71(int Entry, int EntryY);
    void Clamp(int Entry);
    void ClampSplit(int Entry, int Inlay);
    bool CentrePart(zapra::T_BTLE_rec &e, int Entry, const QString &g2);
    int AddInlay(int Entry, const std::int32_t *codes, int codeCount);
    void TCentreSlot();
    bool TSideSlot();
    void CentreFromSide(bool twoSided);
    void DSideSlot();
    void DCentreSlot();

    bool m_forPelForge;
    TFamily m_family = TFamily::None;
    int m_half = 0;
    int m_width49 = 0;
    // two-sided support
    int m_baseLeft = 0;
    int m_baseRight = 0;
    // dynamic support
    int m_remaining = 0;
    int m_extra = 0;
    int m_k162 = 0;
    int m_e202 = 0;
    bool m_restartCold = false;
};
