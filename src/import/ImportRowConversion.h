#pragma once

// One row of the import grid turned into the support record: numbers and
// feet-inch lengths read, loads and temperatures converted to kN and °C
// (with their imperial companions for an imperial user), the program's
// rules for defaults, configuration numbers and connection codes applied,
// and the remarks of the row collected for the protocol. Nothing is
// calculated or stored here; the batch generation does that with the
// record filled.
//
// Numbers are read in the user's regional format (the default QLocale).

#include "common/FixedField.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <stdexcept>

/// A value of a row that cannot be converted without overflow (a pipe
/// direction or a length beyond the integer range): the batch records it
/// for the row instead of converting it.
class EImportConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Reads a number: empty text is 0 (ok); without `feetInch` a decimal
/// number in the user's format; with it a feet-inch text (ImpOpt_FeetSymbol,
/// ImpOpt_InchSymbol) as whole millimetres. Not a number: 0, ok false.
double ImportTextToFloat(const QString &text, bool feetInch, bool &ok);
/// ImportTextToFloat rounded to an integer (halves to even); isFraction when
/// the fractional part exceeds 0.01.
std::int32_t ImportTextToInt(const QString &text, bool feetInch, bool &isFraction, bool &ok);
/// Splits a feet-inch text: 0 ok, 1 no number, 2 bad feet, 3 bad inches.
int ParseFeetInch(const QString &text, const QString &feetSymbol, const QString &inchSymbol, double &inches,
                  std::int32_t &feet);
/// Round(feet x 12 x 25.4 + inches x 25.4); EImportConversionError beyond
/// 32 bits.
std::int32_t FeetInchToMM(double inches, std::int32_t feet);
void MMToFeetInch(std::int32_t mm, std::int32_t &feet, double &inches);
double MMToInch(std::int32_t mm);
double LbsToKN(double pounds);
double KNToLbs(double kN);
/// The load read as the import options and the user's units say (kN and
/// pounds; 0 pounds for a metric user).
void ConvertImportLoad(double value, double &metric, double &imperial);
/// The feet-inch text of a length ("%d'-%.1f" and an inch mark, the user's
/// decimal separator) and the text of zero.
QString ImportFeetInchText(double mm);
QString ImportZeroFeetInchText();

/// A text field of the support record (hanger mark, calculation point,
/// customer drawing number) set as the input form sets it: the text without
/// blanks at either end, cut to the field, no blanks after it (the rest of
/// the field is zero). The lists, workbooks and files show what is stored,
/// so an imported mark reads as a typed one.
void SetImportedText(TCharsRef field, const QString &text);
/// The text of such a field: its characters up to the first zero, without
/// blanks at the end.
QString ImportedText(TConstCharsRef field);

/// The conversion of a run of rows: what lasts from row to row (hanger
/// count, pipe direction) and what a row gives beside the support record.
class TImportRowConverter
{
public:
    /// The state at the start of a run.
    void StartRun();
    /// Converts one grid row (column 0 the number, 1 the include flag, then
    /// the data) into KFields; `columnOfField[n]` is the grid column of
    /// import field n (0: not assigned). Raises EImportConversionError.
    void ConvertImportRow(const QStringList &gridRow, const std::array<int, 122> &columnOfField);
    /// Configuration from the pipe direction (113 horizontal, 132 vertical,
    /// 0 neither); sets K_DREH_Z for a horizontal pipe.
    int ConfigFromPipeSlope() const;

    long double Delta_X = 0, Delta_Y = 0, Delta_Z = 0;
    std::array<bool, 3> DeltaRead{};
    int HangerCount = 1;

    // ---- the row's results beside the support record
    QStringList Messages; ///< in the order added, none lost
    double AxialLoadH = 0, AxialLoadL = 0, AxialLoadH_I = 0, AxialLoadL_I = 0;
    double TempMax = 0, TempMax_I = 0;
    QString DrawingNumberText;
};
