#pragma once

// Import readers: the base of all readers, the readers of delimited text
// (plain tables, ALIAS/IsoGen, ROHR2, AutoPIPE), the choice of reader by
// file extension and the file-picking component. A reader turns one file
// into a table of text cells.
//
// Windows of the readers (information dialogs, progress) are reached
// through the interfaces below, which the GUI sets; without them a file is
// read without asking and without progress.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

enum TFileType
{
    ftUnknown,
    ftExcel,
    ftAlias,
    ftText,
    ftSigma,
    ftBentley,
    ftCaesarII,
};

/// The default captions of a format's columns (Caesar II by
/// ImpOpt_CaesarAxialLateral); empty for the other formats.
QStringList LoadDefaultColumnList(TFileType fileType);

/// What an information dialog shows and what the user chose in it.
struct TImportInformation
{
    enum class Kind
    {
        Excel,
        Alias,
        Sigma,
        Bentley,
        Text,
        CaesarII,
    };
    Kind kind = Kind::Text;
    QString fileName;   ///< without folder
    QString fileType;   ///< the reader's display name
    QString createDate; ///< empty when the file's date cannot be read
    QString version;
    QString systemName;
    QString calcDate;
    bool firstRow = false;       ///< Excel and text: first row as field names
    QStringList choices;         ///< Excel sheets or Caesar II jobs
    int choice = 0;              ///< index into choices
};

class IImportDialogs
{
public:
    virtual ~IImportDialogs() = default;
    /// Shows the information dialog of the file; true for OK.
    virtual bool ShowInformation(TImportInformation &information) = 0;
};

class IImportProgress
{
public:
    virtual ~IImportProgress() = default;
    virtual void Begin(const QString &caption) = 0;
    /// Advances the bar by `step` percent and shows `text`.
    virtual void Step(const QString &text, int step) = 0;
    virtual void End() = 0;
};

/// Installs the windows the readers use (null: none); returns the previous.
IImportDialogs *SetImportDialogs(IImportDialogs *dialogs);
IImportProgress *SetImportProgress(IImportProgress *progress);
IImportDialogs *ImportDialogs();
IImportProgress *ImportProgress();

class TImportObject
{
public:
    explicit TImportObject(const QString &FileName);
    virtual ~TImportObject();
    TImportObject(const TImportObject &) = delete;
    TImportObject &operator=(const TImportObject &) = delete;

    virtual int GetRows() const;
    virtual int GetCols() const;
    /// The cell as text (rows and columns from 1): empty for an empty cell
    /// or one outside the table; a number as its general text with the
    /// system decimal separator.
    virtual QString GetCellData(int Row, int Col) const;
    virtual bool GetFormatKnown() const;
    virtual QStringList GetFieldAssociation() const;
    virtual bool ReadData() = 0;
    virtual bool SetOptions();
    virtual bool CheckFile();

    int Rows() const { return GetRows(); }
    int Cols() const { return GetCols(); }
    QString Cells(int Row, int Col) const { return GetCellData(Row, Col); }
    bool FormatKnown() const { return GetFormatKnown(); }
    QStringList FieldAssociation() const { return GetFieldAssociation(); }
    QString FileName() const { return fFilename; }
    QString TypeName() const { return FileTypeName; }

    /// Rows of cells; each row holds only the cells its line had (a text
    /// or a number); Cols is the widest row.
    using TCellRow = std::vector<QVariant>;

protected:
    /// Replaces the table (rows as read, `cols` the widest).
    void SetData(std::vector<TCellRow> rows, int cols);
    /// The file's date and time as the information dialogs show it.
    QString FileDateText() const;
    /// Shows the information dialog; sets ImpOpt_ImportFileInfo.
    bool ShowInformation(TImportInformation &information, const QString &formatWord);

    QString fFilename;
    QStringList FieldNameList;
    std::vector<TCellRow> Data;
    int fCols = 1;
    QString FileTypeName;
};

class TTextImpObj : public TImportObject
{
public:
    explicit TTextImpObj(const QString &FileName);

    bool GetFormatKnown() const override;
    bool ReadData() override;
    bool SetOptions() override;
    bool CheckFile() override;

    virtual void InitFieldnamesInFirstRow();
    virtual void InitFirstDataRow();
    virtual void InitDecimalSeparator();
    virtual void InitFieldSeparator();

    QChar ImportFile_DecimalSeparator = QLatin1Char(',');
    QChar ImportFile_FieldSeparator = QLatin1Char(';');
    int FirstDataRow = 1;
    bool FieldnamesInFirstRow = false;

protected:
    /// The file's lines; shows `title` : "Unable to open file !" (or, for
    /// the plain text reader, "Unable to read file ...") and returns false
    /// when it cannot be read.
    bool LoadLines(QStringList &lines) const;
};

class TAliasImpObj : public TTextImpObj
{
public:
    explicit TAliasImpObj(const QString &FileName);
    bool GetFormatKnown() const override;
    bool SetOptions() override;
    bool CheckFile() override;
    void InitFieldnamesInFirstRow() override;
    void InitFirstDataRow() override;
    void InitDecimalSeparator() override;
    void InitFieldSeparator() override;

    QString fVersion;
};

class TSigmaImpObj : public TTextImpObj
{
public:
    explicit TSigmaImpObj(const QString &FileName);
    bool GetFormatKnown() const override;
    bool ReadData() override;
    bool SetOptions() override;
    bool CheckFile() override;
    void InitFieldnamesInFirstRow() override;
    void InitFirstDataRow() override;
    void InitDecimalSeparator() override;
    void InitFieldSeparator() override;

    QString fSystemName;
    QString fFileVersion;
    QString fCalcDate;
};

class TBentleyImpObj : public TTextImpObj
{
public:
    explicit TBentleyImpObj(const QString &FileName);
    bool GetFormatKnown() const override;
    bool SetOptions() override;
    bool CheckFile() override;
    void InitFieldnamesInFirstRow() override;
    void InitFirstDataRow() override;
    void InitDecimalSeparator() override;
    void InitFieldSeparator() override;

    QString fFileVersion;
};

/// Makes the readers of formats built elsewhere (Excel, Caesar II).
using TImportObjectFactory = std::function<std::unique_ptr<TImportObject>(const QString &fileName)>;
void RegisterImportObjectFactory(TFileType fileType, TImportObjectFactory factory);

/// The format of a file by its extension (".xls*" all count as Excel);
/// with `AllFilesChosen` everything but Excel is a text table.
TFileType FileTypeOf(const QString &FileName, bool AllFilesChosen);

/// The filter of the import file dialog: eight items "<text> (<patterns>)".
QStringList ImportFileFilters();

/// The file-picking component: chooses the reader of a file and reads it.
class TImportData
{
public:
    TImportData();
    ~TImportData();

    /// Shows the file dialog when FileName is empty (FileName and the
    /// 1-based filter index are in/out; false: cancelled).
    std::function<bool(QString &FileName, int &FilterIndex)> OpenDialogImportFile;

    /// Picks, checks, asks for options and reads; false after any failed
    /// step. FileName receives the chosen file.
    bool ReadFileData(QString &FileName);
    /// Creates the reader for the file (replacing the previous one).
    TImportObject *CreateImportObject(const QString &FileName, bool AllFilesChosen);

    int Rows() const;
    int Cols() const;
    QString Cells(int Row, int Col) const;
    bool FormatKnown() const;
    QStringList FieldAssociation() const;
    TFileType FileType() const { return fFileType; }
    TImportObject *ImportObject() const { return fImpObj.get(); }
    /// The 1-based filter index the file dialog starts with (and chose last).
    int FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index) { m_filterIndex = index; }

private:
    TFileType fFileType = ftUnknown;
    std::unique_ptr<TImportObject> fImpObj;
    int m_filterIndex = 1;
};

/// Splits a line at the separator: the text before each separator is a
/// field; the rest after the last one is the last field unless empty. An
/// empty line gives one empty field.
QStringList SplitImportFields(const QString &line, QChar separator);

/// A cell's text with the file's decimal separator replaced by the
/// system's, only when the text holds no letter (an exponent "E" between
/// digits aside): hanger marks such as "H-1.5" stay as they are.
QString ConvertDecimalSeparator(const QString &cell, QChar fileSeparator, QChar systemSeparator);

/// Reads a number written with the system decimal separator (blanks around
/// it allowed); false when the text is not a finite number ("nan", "inf",
/// 1e999 included).
bool ParseSystemFloat(const QString &text, double &value);
