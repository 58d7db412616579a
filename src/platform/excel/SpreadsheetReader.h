#pragma once

// Reads the cells of every sheet of a workbook file: .xlsx and .xlsm
// (zip members read with size limits, XML parsed by pugixml) and .xls
// (freexl, run in a child process because a damaged file can bring the
// library down). The format is taken from the file's first bytes.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zapra::excel {

struct TSheetCell
{
    enum Kind : std::uint8_t
    {
        Empty,
        Number,  ///< number
        Text,    ///< text
        Boolean, ///< number 0 or 1; shown "True"/"False"
        Date,    ///< number: days since 1899-12-30, with the time as fraction
        Error,   ///< text: "#DIV/0!" and the like
    };
    Kind kind = Empty;
    double number = 0.0;
    QString text;

    bool operator==(const TSheetCell &) const = default;
};

struct TReadSheet
{
    QString name;
    int lastRow = 0;    ///< 0 when the sheet holds no cell
    int lastColumn = 0;
    /// The cells the file holds, by Key(row, column), rows and columns
    /// from 1; a sparse sheet costs memory for its values only.
    std::unordered_map<std::uint64_t, TSheetCell> cells;

    static std::uint64_t Key(int row, int column)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(column);
    }
    TSheetCell Cell(int row, int column) const;
};

struct TReadWorkbook
{
    std::vector<TReadSheet> sheets;
    QStringList SheetNames() const;
};

/// Limits against damaged or hostile files.
struct TReadLimits
{
    std::int64_t maxMemberBytes = 512LL * 1024 * 1024; ///< one unpacked zip member
    std::int64_t maxCells = 50'000'000;                ///< all sheets together
};

/// Reads the workbook; on failure nothing and the reason in `error`.
std::optional<TReadWorkbook> ReadWorkbook(const QString &fileName, QString &error, const TReadLimits &limits = {});

/// The cell as the import shows it: a number through `numberText`, a
/// boolean "True"/"False", a date as the locale's short date (and its time
/// when it has one), texts and errors as they stand.
QString CellText(const TSheetCell &cell, QString (*numberText)(double));

/// Date of a serial day number (1 is 1900-01-01 after Excel's count, which
/// includes the non-existent 1900-02-29).
QDateTime SerialToDateTime(double serial);

} // namespace zapra::excel
