/*
 * Turns an import file into a table of cells, with the reader chosen by the file's extension.
 * ReadFileData creates the reader and runs CheckFile, SetOptions and ReadData in this order,
 * stopping at the first that returns false; what the check finds in the header is shown by the
 * options step. The text readers share one ReadData that gets its first row and separators from
 * the virtual Init methods, and Sigma rearranges the finished table afterwards. Readers for Excel
 * and Caesar II come from registered factories. The dialogs, the progress display and the ImpOpt_
 * settings are shared by the whole program.
 */
#include "import/ImportObject.h"
#include "common/CommonTexts.h"

#include "common/NumberText.h"
#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "export/DXF_DLL.h"
#include "import/ImportOpt.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <map>

namespace {

// Borrowed, like the progress pointer below: nothing here deletes them, so whoever installs an
// object has to take it out again before it is destroyed. With null, the information box counts as
// accepted and reading shows no progress.
IImportDialogs *g_dialogs = nullptr;
IImportProgress *g_progress = nullptr;

// The map is built by the first call, so a registration that runs during the static initialisation
// of another source file already finds it constructed.
std::map<TFileType, TImportObjectFactory> &factories()
{
    static std::map<TFileType, TImportObjectFactory> map;
    return map;
}

const char *const AliasTitle = "Alias export file error";
const char *const SigmaTitle = "Sigma export file error";
const char *const BentleyTitle = "AutoPipe export file error";

void headerError(const char *title, const char *reason)
{
    MsgErrorOk(QString::fromLatin1(title) + QStringLiteral(" : ") + QString::fromLatin1(reason));
}

/// A header check that stops with its reason.
struct HeaderFailure
{
    // Points to a string literal, which outlives the throw; the text of a temporary would be gone
    // when the catch block shows it.
    const char *reason;
};

/// The first lines of a file for a header check (the header lies in its
/// first kilobytes); HeaderFailure when unreadable.
QStringList headerLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw HeaderFailure{"Unable to open file !"};
    QByteArray bytes = file.read(64 * 1024);
    const bool wide = zapra::DetectTextEncoding(bytes) == zapra::TTextEncoding::Utf16LE ||
                      zapra::DetectTextEncoding(bytes) == zapra::TTextEncoding::Utf16BE;
    // In UTF-16 a line end takes two bytes, and cutting behind the 0A byte could split a
    // character, so such a file is read whole.
    if (wide) {
        bytes += file.readAll();
    } else if (!file.atEnd()) {
        // Whole lines only, so that no character is cut in two.
        const qsizetype end = bytes.lastIndexOf('\n');
        // Without a usable line end in the first 64 KB the cut would leave nothing to check, so
        // the rest is read as well.
        if (end > 0)
            bytes.truncate(end + 1);
        else
            bytes += file.readAll();
    }
    // A failed read returns fewer bytes and does not throw, so the error state is asked once after
    // both possible reads.
    if (file.error() != QFileDevice::NoError)
        throw HeaderFailure{"Unable to open file !"};
    try {
        return zapra::SplitTextLines(zapra::DecodeText(bytes));
    } catch (const zapra::ETextFileError &) {
        // Translates the decoding error, so that the CheckFile methods have a single exception
        // type to catch.
        throw HeaderFailure{"Unable to open file !"};
    }
}

// `number` counts from 1. The reference points into `lines`, so the list must outlive it; the
// callers keep theirs in a local variable. Too short a file stops with the reason the caller
// chose.
const QString &lineOf(const QStringList &lines, int number, const char *missing)
{
    if (lines.size() < number)
        throw HeaderFailure{missing};
    return lines.at(number - 1);
}

bool isLetter(QChar c) { return c.isLetter(); }

// ASCII digits only; QChar::isDigit would also take the digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

/// An "E"/"e" of an exponent: a digit before it, a digit (after an
/// optional sign) behind it.
bool isExponentAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c != QLatin1Char('E') && c != QLatin1Char('e'))
        return false;
    if (i == 0 || !isDigit(text.at(i - 1)))
        return false;
    // In "1,5E+3" the E stands at 3 behind a digit; the sign moves j from 4 to 5, where the 3
    // makes it an exponent. "E5" and "5E" are not.
    qsizetype j = i + 1;
    if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
        ++j;
    return j < text.size() && isDigit(text.at(j));
}

} // namespace

// Returns the object installed before, so that a caller can put it back when it is done.
IImportDialogs *SetImportDialogs(IImportDialogs *dialogs)
{
    IImportDialogs *previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}

IImportProgress *SetImportProgress(IImportProgress *progress)
{
    IImportProgress *previous = g_progress;
    g_progress = progress;
    return previous;
}

IImportDialogs *ImportDialogs() { return g_dialogs; }
IImportProgress *ImportProgress() { return g_progress; }

QStringList LoadDefaultColumnList(TFileType fileType)
{
    QString resource;
    switch (fileType) {
    case ftAlias: resource = QStringLiteral("ZFG_ALIAS_IMPORT"); break;
    case ftSigma: resource = QStringLiteral("ZFG_SIGMA_IMPORT"); break;
    case ftBentley: resource = QStringLiteral("ZFG_BENTLEY_IMPORT"); break;
    // The option is read at the moment of the call; a list already loaded does not follow a later
    // change of it.
    case ftCaesarII:
        resource = ImpOpt_CaesarAxialLateral ? QStringLiteral("ZFG_CAESAR_II_NEW_IMPORT")
                                             : QStringLiteral("ZFG_CAESAR_II_OLD_IMPORT");
        break;
    default: return {};
    }
    QStringList list;
    LoadStringsFromResource(list, resource);
    return list;
}

// A separator at the end opens no further field: "a;;b" gives "a", "" and "b", but "a;" gives only
// "a". An empty line gives one empty field, so the result has at least one entry. Quotes have no
// meaning, and a separator between them splits too.
QStringList SplitImportFields(const QString &line, QChar separator)
{
    QStringList fields;
    if (line.isEmpty()) {
        fields.append(QString());
        return fields;
    }
    qsizetype start = 0;
    while (start < line.size()) {
        const qsizetype at = line.indexOf(separator, start);
        if (at < 0) {
            fields.append(line.mid(start));
            break;
        }
        fields.append(line.mid(start, at - start));
        start = at + 1;
    }
    return fields;
}

QString ConvertDecimalSeparator(const QString &cell, QChar fileSeparator, QChar systemSeparator)
{
    if (fileSeparator == systemSeparator || !cell.contains(fileSeparator))
        return cell;
    // A letter outside an exponent marks the cell as text, which keeps its characters: with a
    // comma in the file and a point in the system, "12,5" becomes "12.5" and "1,5E3" becomes
    // "1.5E3", while "Typ 3,5" stays.
    for (qsizetype i = 0; i < cell.size(); ++i)
        if (isLetter(cell.at(i)) && !isExponentAt(cell, i))
            return cell;
    QString converted = cell;
    converted.replace(fileSeparator, systemSeparator);
    return converted;
}

// `value` is written only on success, so a caller's preset survives a text that is no number.
bool ParseSystemFloat(const QString &text, double &value)
{
    QString t = text.trimmed();
    const QChar point = SystemDecimalSeparator();
    if (point != QLatin1Char('.')) {
        // With a decimal comma a point is refused before the replacement; after it "1.5" and "1,5"
        // could no longer be told apart.
        if (t.contains(QLatin1Char('.')))
            return false;
        t.replace(point, QLatin1Char('.'));
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // "nan" and "inf" are no numbers of a file: the support would carry them.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// ---- TImportObject

TImportObject::TImportObject(const QString &FileName) : fFilename(FileName), Data(1, TCellRow(1)) {}

TImportObject::~TImportObject() = default;

int TImportObject::GetRows() const { return static_cast<int>(Data.size()); }

// The width is kept apart from the rows because these may be shorter; GetCellData answers an empty
// text for their missing cells.
int TImportObject::GetCols() const { return Data.empty() ? 0 : fCols; }

// Row and Col count from 1. Positions outside the table, or behind the end of a short row, give an
// empty text and no error.
QString TImportObject::GetCellData(int Row, int Col) const
{
    if (Row < 1 || Col < 1 || Row > GetRows())
        return QString();
    const TCellRow &row = Data[static_cast<std::size_t>(Row - 1)];
    if (static_cast<std::size_t>(Col) > row.size())
        return QString();
    const QVariant &cell = row[static_cast<std::size_t>(Col - 1)];
    // Cells hold a double where a reader has calculated the value, as Sigma does for its
    // coordinates. They are written with the system's separator, the one the text cells were
    // converted to.
    if (cell.typeId() == QMetaType::Double)
        return zapra::GeneralFloatText(cell.toDouble(), SystemDecimalSeparator());
    return cell.toString();
}

bool TImportObject::GetFormatKnown() const { return false; }

QStringList TImportObject::GetFieldAssociation() const { return FieldNameList; }

bool TImportObject::SetOptions() { return false; }

// A reader that does not override this is refused by ReadFileData before its data is read.
bool TImportObject::CheckFile() { return false; }

// Replaces the whole table. `cols` has to cover the longest row, or a caller counting up to the
// column number misses its last cells.
void TImportObject::SetData(std::vector<TCellRow> rows, int cols)
{
    Data = std::move(rows);
    fCols = cols;
}

QString TImportObject::FileDateText() const
{
    const QFileInfo info(fFilename);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (!modified.isValid())
        return QString();
    return QLocale().toString(modified, QLocale::ShortFormat);
}

// Fills in the entries common to all file kinds and leaves the rest to the caller.
// ImpOpt_ImportFileInfo is set before the box opens, for example "Rohr2" plus the file date, and
// keeps this text when the user cancels. The box may change `information`, which is how the text
// reader gets its first-row choice back.
bool TImportObject::ShowInformation(TImportInformation &information, const QString &formatWord)
{
    information.fileName = QFileInfo(fFilename).fileName();
    information.fileType = FileTypeName;
    information.createDate = FileDateText();
    ImpOpt_ImportFileInfo = formatWord + QLatin1Char(' ') + information.createDate;
    return !g_dialogs || g_dialogs->ShowInformation(information);
}

// ---- TTextImpObj

TTextImpObj::TTextImpObj(const QString &FileName) : TImportObject(FileName)
{
    FileTypeName = QStringLiteral("Text file");
}

// The flag is taken from the options in ReadData, so the answer describes the file only after
// reading.
bool TTextImpObj::GetFormatKnown() const { return FieldnamesInFirstRow; }

// Plain text has no header to compare; an unreadable file is noticed by LoadLines.
bool TTextImpObj::CheckFile() { return true; }

bool TTextImpObj::SetOptions()
{
    TImportInformation information;
    information.kind = TImportInformation::Kind::Text;
    information.firstRow = ImpOpt_TextFieldNamesInFirstRow;
    if (!ShowInformation(information, QStringLiteral("Text file")))
        return false;
    // Stored only when the box was accepted. ReadData picks the option up through
    // InitFieldnamesInFirstRow, so SetOptions has to run first.
    ImpOpt_TextFieldNamesInFirstRow = information.firstRow;
    return true;
}

void TTextImpObj::InitFieldnamesInFirstRow() { FieldnamesInFirstRow = ImpOpt_TextFieldNamesInFirstRow; }
void TTextImpObj::InitFirstDataRow() { FirstDataRow = FieldnamesInFirstRow ? 2 : 1; }
void TTextImpObj::InitDecimalSeparator() { ImportFile_DecimalSeparator = ImpOpt_TextDecimalSeparator; }
void TTextImpObj::InitFieldSeparator() { ImportFile_FieldSeparator = ImpOpt_TextFieldSeparator; }

// Shows the error itself, so ReadData just returns false and needs no message of its own.
bool TTextImpObj::LoadLines(QStringList &lines) const
{
    try {
        lines = zapra::ReadTextFileLines(fFilename);
        return true;
    } catch (const zapra::ETextFileError &) {
        MsgErrorOk(QStringLiteral("Unable to read file \"%1\" !").arg(fFilename));
        return false;
    }
}

// Builds names and rows in local variables and stores them at the end, so a file that cannot be
// read leaves the former table in place.
bool TTextImpObj::ReadData()
{
    QStringList lines;
    if (!LoadLines(lines))
        return false;
    // The order counts: InitFirstDataRow of the text reader looks at the flag set just before it.
    // All four are virtual and give each format its own values.
    InitFieldnamesInFirstRow();
    InitFirstDataRow();
    InitDecimalSeparator();
    InitFieldSeparator();

    const int lineCount = static_cast<int>(lines.size());
    const int first = std::max(FirstDataRow, 1);
    const int rows = std::max(lineCount - first + 1, 0);
    int cols = lines.isEmpty() ? 1 : static_cast<int>(lines.first().count(ImportFile_FieldSeparator)) + 1;
    const QChar systemPoint = SystemDecimalSeparator();

    IImportProgress *progress = g_progress;
    if (progress)
        progress->Begin(QStringLiteral("Reading import data from ") + FileTypeName);
    // Whole-number division: 30 rows give a step of 3, more than 100 rows give 0. The test keeps
    // an empty table from dividing by zero.
    const int step = rows == 0 ? 100 : 100 / rows;

    QStringList names = FieldNameList;
    // Captions in the file replace the list the constructor loaded; otherwise that list stays.
    if (FieldnamesInFirstRow)
        names = lines.isEmpty() ? QStringList() : SplitImportFields(lines.first(), ImportFile_FieldSeparator);

    std::vector<TCellRow> table;
    table.reserve(static_cast<std::size_t>(rows));
    for (int n = first; n <= lineCount; ++n) {
        const QStringList fields = SplitImportFields(lines.at(n - 1), ImportFile_FieldSeparator);
        if (progress)
            progress->Step(LoadResString(commontexts::RowOfRows).arg(n - first + 1).arg(rows), step);
        TCellRow row;
        row.reserve(static_cast<std::size_t>(fields.size()));
        for (const QString &field : fields)
            row.emplace_back(ConvertDecimalSeparator(field, ImportFile_DecimalSeparator, systemPoint));
        cols = std::max(cols, static_cast<int>(row.size()));
        table.push_back(std::move(row));
    }
    if (progress)
        progress->End();
    FieldNameList = names;
    SetData(std::move(table), cols);
    return true;
}

// ---- TAliasImpObj

TAliasImpObj::TAliasImpObj(const QString &FileName) : TTextImpObj(FileName)
{
    FileTypeName = QStringLiteral("Alias export file");
    FieldNameList = LoadDefaultColumnList(ftAlias);
}

// Without its default list the reader cannot name the columns, so the format then counts as
// unknown.
bool TAliasImpObj::GetFormatKnown() const { return !FieldNameList.isEmpty(); }
// False keeps the default list. The file's own captions, such as "HydroLoad", differ from the
// import field "Hydro Load" and would not be found by an exact comparison.
void TAliasImpObj::InitFieldnamesInFirstRow() { FieldnamesInFirstRow = false; }
void TAliasImpObj::InitFirstDataRow() { FirstDataRow = FieldNameList.isEmpty() ? 1 : 2; }
void TAliasImpObj::InitDecimalSeparator() { ImportFile_DecimalSeparator = ImpOpt_AliasDecimalSeparator; }
void TAliasImpObj::InitFieldSeparator() { ImportFile_FieldSeparator = ImpOpt_AliasFieldSeparator; }

bool TAliasImpObj::CheckFile()
{
    fVersion.clear();
    try {
        const QStringList lines = headerLines(fFilename);
        // The format carries no version number, so the exact caption line identifies it, and "1.0"
        // below is a fixed text for the information box. The semicolons belong to the comparison
        // whatever separator is set in the options.
        if (lineOf(lines, 1, "Wrong version number !") !=
            QStringLiteral("Hanger mark;Config-No;Temp;Elev 1/L;Elev 2/R;Elev 3;Load;HydroLoad;Insul;MoveX;MoveY;"
                           "MoveZ;Width;X_coor;Y_coor;Z_Coor;Pipe;Rot_Z"))
            throw HeaderFailure{"Line 1 with wrong format !"};
        fVersion = QStringLiteral("1.0");
        return true;
    } catch (const HeaderFailure &failure) {
        headerError(AliasTitle, failure.reason);
        return false;
    }
}

bool TAliasImpObj::SetOptions()
{
    TImportInformation information;
    information.kind = TImportInformation::Kind::Alias;
    information.version = fVersion;
    return ShowInformation(information, QStringLiteral("Alias"));
}

// ---- TSigmaImpObj

TSigmaImpObj::TSigmaImpObj(const QString &FileName) : TTextImpObj(FileName)
{
    FileTypeName = QStringLiteral("Sigma export file");
    FieldNameList = LoadDefaultColumnList(ftSigma);
}

bool TSigmaImpObj::GetFormatKnown() const { return true; }
void TSigmaImpObj::InitFieldnamesInFirstRow() { FieldnamesInFirstRow = false; }
// Four header lines come first: version, system, load case and captions. CheckFile tests the same
// four.
void TSigmaImpObj::InitFirstDataRow() { FirstDataRow = 5; }
void TSigmaImpObj::InitDecimalSeparator() { ImportFile_DecimalSeparator = ImpOpt_SigmaDecimalSeparator; }
void TSigmaImpObj::InitFieldSeparator() { ImportFile_FieldSeparator = ImpOpt_SigmaFieldSeparator; }

namespace {

/// The version of a first line "<prefix>: <version>"; HeaderFailure when
/// the prefix (up to the character after the first colon) differs.
QString versionOf(const QString &line, const QString &prefix)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // Colon and blank both belong to the prefix, hence colon + 2: "Interface ROHR2-ZAPRA Version:
    // 1.0" leaves "1.0".
    if (colon < 0 || line.left(colon + 2) != prefix)
        throw HeaderFailure{"Line 1 with wrong format !"};
    return line.mid(colon + 2);
}

} // namespace

// Compares the four header lines in turn and collects version, system name and date for
// SetOptions. The three are cleared first, so that nothing from an earlier check is shown.
bool TSigmaImpObj::CheckFile()
{
    fFileVersion.clear();
    fSystemName.clear();
    fCalcDate.clear();
    try {
        const QStringList lines = headerLines(fFilename);
        const QString version =
            versionOf(lineOf(lines, 1, "Unknown error !"), QStringLiteral("Interface ROHR2-ZAPRA Version: "));
        if (version != QStringLiteral("1.0"))
            throw HeaderFailure{"Wrong version number !"};
        fFileVersion = version;

        const QString &line2 = lineOf(lines, 2, "Unknown error !");
        const qsizetype colon2 = line2.indexOf(QLatin1Char(':'));
        if (colon2 < 0 || line2.left(colon2 + 2) != QStringLiteral("System: "))
            throw HeaderFailure{"Line 2 with wrong format !"};
        fSystemName = line2.mid(colon2 + 2);

        const QString &line3 = lineOf(lines, 3, "Unknown error !");
        // Just the 19 characters of the fixed words are compared; what follows them may differ
        // from file to file.
        if (line3.left(19) != QStringLiteral("Ergebnisse Lastfall"))
            throw HeaderFailure{"Line 3 with wrong format !"};
        fCalcDate = line3.mid(line3.indexOf(QLatin1Char(':')) + 2);

        // The units are part of the captions, so a match also confirms the metres that ReadData
        // converts. The degree sign matches only when the file was decoded with the right
        // encoding.
        if (lineOf(lines, 4, "Unknown error !") !=
            QStringLiteral(u"HangerMark;CoordH1[m];CoordH2[m];CoordV[m];Type;Config.No.;Pipe[mm];Insul[mm];"
                           u"Temp[\u00B0C];TravelRange;Size;Dim1[mm];Load[kN];HydroLoad[kN];MoveX[mm];MoveY[mm];"
                           u"MoveZ[mm];LoadAx[kN];LoadTransv[kN]"))
            throw HeaderFailure{"Line 4 with wrong format !"};
        return true;
    } catch (const HeaderFailure &failure) {
        headerError(SigmaTitle, failure.reason);
        return false;
    }
}

bool TSigmaImpObj::SetOptions()
{
    TImportInformation information;
    information.kind = TImportInformation::Kind::Sigma;
    information.version = fFileVersion;
    information.systemName = fSystemName;
    information.calcDate = fCalcDate;
    return ShowInformation(information, QStringLiteral("Rohr2"));
}

bool TSigmaImpObj::ReadData()
{
    if (!TTextImpObj::ReadData())
        return false;
    // Coordinates from metres to millimetres, then the 19 columns of the
    // file to the 17 of the default list.
    static constexpr int keep[16] = {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19};
    // `col` counts from 1 as in the file. A short row gives an empty QVariant, whose text is
    // empty, so the steps below need no length test.
    const auto cell = [](const TCellRow &row, int col) -> QVariant {
        return static_cast<std::size_t>(col) <= row.size() ? row[static_cast<std::size_t>(col - 1)] : QVariant();
    };
    std::vector<TCellRow> table;
    table.reserve(Data.size());
    for (const TCellRow &row : Data) {
        TCellRow converted(17);
        // File columns 5, 10 and 11 (Type, TravelRange, Size) are left out of `keep`; they go into
        // column 17 together. From there on the numbers shift: k = 4 takes file column 6.
        for (int k = 0; k < 16; ++k) {
            QVariant value = cell(row, keep[k]);
            double number = 0.0;
            // Only the coordinates in file columns 2 to 4 are scaled: "1.25" becomes 1250. Text
            // that is no number stays as it is, and so does a value like 1E306, whose product
            // would exceed the range of a double.
            if (keep[k] >= 2 && keep[k] <= 4 && ParseSystemFloat(value.toString(), number)
                && std::isfinite(number * 1000.0))
                value = number * 1000.0;
            converted[static_cast<std::size_t>(k)] = value;
        }
        // Only rows of type "FH" get a composed text: size "c" and range "2" give "21C219", size
        // "A" and range "1" give "21A118". Other types leave column 17 empty.
        if (cell(row, 5).toString().trimmed() == QStringLiteral("FH")) {
            const QString size = cell(row, 11).toString().trimmed().toUpper();
            const QString range = cell(row, 10).toString().trimmed();
            const bool longType = size == QStringLiteral("C") || size == QStringLiteral("D");
            converted[16] = QStringLiteral("21") + size + range + (longType ? QStringLiteral("19") : QStringLiteral("18"));
        } else {
            converted[16] = QString();
        }
        table.push_back(std::move(converted));
    }
    // Sets the width to 17, because the base method had counted the columns of the file.
    SetData(std::move(table), 17);
    return true;
}

// ---- TBentleyImpObj

TBentleyImpObj::TBentleyImpObj(const QString &FileName) : TTextImpObj(FileName)
{
    FileTypeName = QStringLiteral("Bentley AutoPipe export file");
    FieldNameList = LoadDefaultColumnList(ftBentley);
}

bool TBentleyImpObj::GetFormatKnown() const { return true; }
void TBentleyImpObj::InitFieldnamesInFirstRow() { FieldnamesInFirstRow = false; }
// Data starts behind the version, unit, axis and caption lines that CheckFile compares.
void TBentleyImpObj::InitFirstDataRow() { FirstDataRow = 5; }
void TBentleyImpObj::InitDecimalSeparator() { ImportFile_DecimalSeparator = ImpOpt_BentleyDecimalSeparator; }
void TBentleyImpObj::InitFieldSeparator() { ImportFile_FieldSeparator = ImpOpt_BentleyFieldSeparator; }

bool TBentleyImpObj::CheckFile()
{
    fFileVersion.clear();
    try {
        const QStringList lines = headerLines(fFilename);
        const QString version =
            versionOf(lineOf(lines, 1, "Unknown error !"), QStringLiteral("Interface AutoPipe-ZAPRA Version: "));
        if (version != QStringLiteral("1.0"))
            throw HeaderFailure{"Wrong version number !"};
        fFileVersion = version;

        // The units switch as soon as line 2 is reached, whatever its key.
        const QString &line2 = lineOf(lines, 2, "Unknown error !");
        const qsizetype colon2 = line2.indexOf(QLatin1Char(':'));
        const QString unit = line2.mid(colon2 + 1);
        if (unit == QStringLiteral("METRIC")) {
            ImpOpt_FeetInchInput = false;
            MsgInfoOk(QStringLiteral("Change import units to mm !"));
        } else {
            ImpOpt_FeetInchInput = true;
            MsgInfoOk(QStringLiteral("Change import units to unc !"));
        }
        if (colon2 < 0 || line2.left(colon2 + 1) != QStringLiteral("Unit Name:"))
            throw HeaderFailure{"Line 2 with wrong format !"};

        const QString &line3 = lineOf(lines, 3, "Unknown error !");
        const qsizetype colon3 = line3.indexOf(QLatin1Char(':'));
        if (colon3 < 0 || line3.left(colon3 + 1) != QStringLiteral("Vertical_Axis:"))
            throw HeaderFailure{"Line 3 with wrong format !"};
        // Unlike the unit, the axis has no fallback: anything but exactly "Y" or "Z" ends the
        // check.
        const QString axis = line3.mid(colon3 + 1);
        if (axis == QStringLiteral("Y")) {
            MsgInfoOk(QStringLiteral("Y-up axis is selected!"));
            ImpOpt_ZAxisUp = false;
        } else if (axis == QStringLiteral("Z")) {
            MsgInfoOk(QStringLiteral("Z-up axis is selected!"));
            ImpOpt_ZAxisUp = true;
        } else {
            throw HeaderFailure{"Unknown axis information!"};
        }

        if (lineOf(lines, 4, "Unknown error !") !=
            QStringLiteral("Hanger mark;X_Coor;Y_Coor;Z_Coor;Hng_Type;Config. No;Pipe;Insul;Temp;DIM 1;Load;Hydro "
                           "Load;Move X;Move Y;Move Z;Load_Axial_h;Load_Axial_l;NorthAxis_Angle;Pipe_Dir;Support_Dir;"
                           "Design_Method;Load_Var;Tare_Weight;Thermal_Mov"))
            throw HeaderFailure{"Line 4 with wrong format !"};
        return true;
    } catch (const HeaderFailure &failure) {
        headerError(BentleyTitle, failure.reason);
        return false;
    }
}

bool TBentleyImpObj::SetOptions()
{
    TImportInformation information;
    information.kind = TImportInformation::Kind::Bentley;
    information.version = fFileVersion;
    return ShowInformation(information, QStringLiteral("AutoPipe"));
}

// ---- choice of reader and the file-picking component

void RegisterImportObjectFactory(TFileType fileType, TImportObjectFactory factory)
{
    // A second registration for the same type replaces the first. CreateImportObject asks the map
    // only for Excel and Caesar II; entries for other types have no effect.
    factories()[fileType] = std::move(factory);
}

TFileType FileTypeOf(const QString &FileName, bool AllFilesChosen)
{
    const QString suffix = QFileInfo(FileName).suffix();
    QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
    // Shortens ".XLSX", ".XLSM" and the like to one extension, so that they all lead to the Excel
    // reader.
    if (extension.left(4) == QStringLiteral(".XLS"))
        extension = QStringLiteral(".XLS");
    // Under the "All files" filter everything except Excel is read as plain text, so even an
    // ".ALX" file skips its header check and default columns.
    if (AllFilesChosen && extension != QStringLiteral(".XLS"))
        return ftText;
    if (extension == QStringLiteral(".XLS"))
        return ftExcel;
    if (extension == QStringLiteral(".TXT"))
        return ftText;
    if (extension == QStringLiteral(".ALX"))
        return ftAlias;
    if (extension == QStringLiteral(".ZCD"))
        return ftSigma;
    if (extension == QStringLiteral(".APXT"))
        return ftBentley;
    if (extension == QStringLiteral(".MDB"))
        return ftCaesarII;
    return ftUnknown;
}

// The order is fixed by ReadFileData, which recognises "All files" as number 8 counted from 1; a
// filter added before it changes that number. Both spellings are listed because file dialogs can
// be case-sensitive.
QStringList ImportFileFilters()
{
    return {
        QStringLiteral("All known import files (*.alx *.APxt *.zcd *.mdb *.xls* *.txt *.ALX *.APXT *.apxt *.ZCD "
                       "*.MDB *.XLS* *.TXT)"),
        QStringLiteral("Alias export file (*.alx *.ALX)"),
        QStringLiteral("AutoPipe export file (*.apxt *.APXT)"),
        QStringLiteral("Rohr2 export file (*.zcd *.ZCD)"),
        QStringLiteral("CaesarII Database file (*.mdb *.MDB)"),
        QStringLiteral("Excel Spread sheet (*.xls* *.XLS*)"),
        QStringLiteral("Text files (*.txt *.TXT)"),
        QStringLiteral("All files (Text formated only) (*)"),
    };
}

TImportData::TImportData() = default;

TImportData::~TImportData() = default;

// The object stays owned by fImpObj, so the returned pointer is valid until the next call. The old
// reader is dropped first, which leaves null when no reader fits the new file.
TImportObject *TImportData::CreateImportObject(const QString &FileName, bool AllFilesChosen)
{
    fImpObj.reset();
    fFileType = FileTypeOf(FileName, AllFilesChosen);
    // Set before the reader is built, so a Caesar II factory already finds the option switched on.
    if (fFileType == ftBentley || fFileType == ftCaesarII)
        ImpOpt_AxisFromFile = true;
    switch (fFileType) {
    case ftText: fImpObj = std::make_unique<TTextImpObj>(FileName); break;
    case ftAlias: fImpObj = std::make_unique<TAliasImpObj>(FileName); break;
    case ftSigma: fImpObj = std::make_unique<TSigmaImpObj>(FileName); break;
    case ftBentley: fImpObj = std::make_unique<TBentleyImpObj>(FileName); break;
    case ftExcel:
    case ftCaesarII: {
        const auto found = factories().find(fFileType);
        // An empty factory could not be called; like a missing one it leads to null, and
        // ReadFileData then returns false.
        if (found != factories().end() && found->second)
            fImpObj = found->second(FileName);
        break;
    }
    case ftUnknown: break;
    }
    return fImpObj.get();
}

bool TImportData::ReadFileData(QString &FileName)
{
    QString name = FileName;
    if (name.isEmpty()) {
        if (!OpenDialogImportFile || !OpenDialogImportFile(name, m_filterIndex))
            return false;
    }
    // Hands the chosen name back before the tests, so the caller knows it even when reading fails.
    FileName = name;
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return false;
    if (!CreateImportObject(name, m_filterIndex == 8))
        return false;
    // The order matters: CheckFile collects the header data that SetOptions shows, and SetOptions
    // stores the choices ReadData works with. Cancelling the information box gives false just as
    // an error does.
    return fImpObj->CheckFile() && fImpObj->SetOptions() && fImpObj->ReadData();
}

// Without a reader these calls answer 0, false or empty. A reader starts with one empty row and
// keeps it when reading fails, so success is told by the result of ReadFileData and not by the row
// count.
int TImportData::Rows() const { return fImpObj ? fImpObj->Rows() : 0; }
int TImportData::Cols() const { return fImpObj ? fImpObj->Cols() : 0; }
QString TImportData::Cells(int Row, int Col) const { return fImpObj ? fImpObj->Cells(Row, Col) : QString(); }
bool TImportData::FormatKnown() const { return fImpObj && fImpObj->FormatKnown(); }
QStringList TImportData::FieldAssociation() const { return fImpObj ? fImpObj->FieldAssociation() : QStringList(); }
