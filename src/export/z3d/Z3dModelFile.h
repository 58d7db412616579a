#pragma once

// The Z3D model file of the loaded support: a commented header with the
// design data and the parts list, the global info (height, widths, the
// support point's coordinates and angles, hanger mark) and the table of
// positioned parts a plant-design system places in its model. The writer
// works on the K fields, PartList, T_ABHG_Rec and TUebergabe1 its caller
// loaded; its tables are module state, reset by every call.

#include "common/T_BTLE_rec.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <stdexcept>

/// A failure while writing the model file of a drawing: the text names the
/// drawing and what failed. No file is written; an old one stays as it was.
class EZ3dFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// One parts-list line as the header wrote it.
struct T_Z3D_PLrec
{
    zapra::TSmallInt No;
    QString Typ;     ///< KB_BTL
    QString typ_Zus; ///< KB_BTL_ZUS
    QString Description;
    zapra::TSmallInt Qty;
    double Weight = 0;
    QString Material;
    QString Dimension;
};

/// Entries 1..N; an index outside raises std::out_of_range. An entry is
/// free while its Z3D_BTL is "000000".
template <typename T, int N>
struct TZ3dTable
{
    static constexpr int Size = N;
    std::array<T, N> Entries{};
    std::int32_t Count = 0;

    T &operator[](int index)
    {
        if (index < 1 || index > N)
            throw std::out_of_range("Range check error: entry " + std::to_string(index) + " is outside 1.." +
                                    std::to_string(N));
        return Entries[static_cast<std::size_t>(index - 1)];
    }
};

/// A free positioned entry: order number "000000", every number 0, every
/// other text empty.
zapra::T_BTLE_rec FreeZ3DEntry();

inline TZ3dTable<zapra::T_BTLE_rec, 45> Z3DParts;
inline TZ3dTable<zapra::T_BTLE_rec, 30> Z3DExtras;
inline TZ3dTable<T_Z3D_PLrec, 30> Z3DPartsList;

/// The values of the global-info block.
struct TZ3DGlobalInfo
{
    std::int32_t Height = 0;
    zapra::TSmallInt WidthEG; ///< B-EG
    zapra::TSmallInt WidthDB; ///< B-DB
    double X = 0, AngleX = 0, Y = 0, AngleY = 0, Z = 0, AngleZ = 0;
};
inline TZ3DGlobalInfo Z3DGlobalInfo;

/// Writes the file (replaced when it exists): Ansi true in Windows-1252,
/// false in UTF-8 with the byte-order mark; CR LF after every line.
/// ForPelForge raises the top connection of group-36 parts by 10.
/// Failures raise EZ3dFileError naming the drawing; nothing is written then.
void WriteSupportModelFile(const QString &FileName, bool ForPelForge, bool Ansi);

/// The lines WriteSupportModelFile writes (same failures, no file).
QStringList SupportModelFileLines(const QString &FileName, bool ForPelForge);

/// The header block; resets the tables.
void WriteZ3DHeader(QStringList &Lines, const QString &FileName);
/// The global-info block.
void WriteZ3DGlobalInfo(QStringList &Lines);

/// Makes WriteSupportModelFile the Z3D dialog's writer.
void InstallSupportModelFileWriter();
