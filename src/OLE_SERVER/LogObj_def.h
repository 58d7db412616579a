#pragma once

// The automation log writer (one per process) and the per-class object
// counters. Both exist before the first automation object: they are made on
// first use (function-local statics) and freed when the application object
// of Qt goes away (or by FinalizeLogObj).

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zapra::ole {

/// The registry key of the log settings (under HKEY_CURRENT_USER).
inline const QString DebugRegistryKey = QStringLiteral("\\Software\\TRAVIK\\ZAPRA2020\\automation\\Debug");

class TLogWriter
{
public:
    /// Runs OpenLogFile.
    TLogWriter();
    /// Runs CloseLogFile.
    ~TLogWriter();
    TLogWriter(const TLogWriter &) = delete;
    TLogWriter &operator=(const TLogWriter &) = delete;

    /// Reads the settings from the registry, opens the file and writes the
    /// banner. Returns 0.
    int OpenLogFile();
    /// Writes the stopped line and closes the file. Returns 0.
    int CloseLogFile();

    void Write(const QString &text);
    void WriteLn(const QString &text);
    void Log(const QString &text);
    void Log10(const QString &text) { LogAt(10, text); }
    void Log20(const QString &text) { LogAt(20, text); }
    void Log30(const QString &text) { LogAt(30, text); }
    void Log40(const QString &text) { LogAt(40, text); }
    void Log50(const QString &text) { LogAt(50, text); }
    void Log60(const QString &text) { LogAt(60, text); }
    void Log70(const QString &text) { LogAt(70, text); }
    void Log80(const QString &text) { LogAt(80, text); }
    void Log90(const QString &text) { LogAt(90, text); }
    void Log100(const QString &text) { LogAt(100, text); }
    void SetLogLevel(int NewLogLevel);

    int LogLevel() const { return fLogLevel; }
    QString FileName() const { return fname; }
    bool OverrideLogFile() const { return Override_LogFile; }
    bool HasStream() const { return fStream >= 0; }

private:
    void LogAt(int level, const QString &text);

    int fStream = -1; ///< file descriptor, -1 without stream
    std::uint8_t fLogLevel = 0;
    QString fname;
    bool Override_LogFile = false;
};

/// The process-wide writer (made on first use).
TLogWriter &LogWriter();
/// Frees the writer (which writes the stopped line into its file) and makes
/// a new one, which reads the settings again and opens its file.
void RestartLogWriter();
/// Frees the writer and the counter list (end of the program).
void FinalizeLogObj();

/// Object counter of one automation object.
class TLogObj
{
public:
    explicit TLogObj(const QString &counterName);
    /// Takes the name off the list when its count is below 1.
    ~TLogObj();
    TLogObj(const TLogObj &) = delete;
    TLogObj &operator=(const TLogObj &) = delete;

    void inc_Counter(const QString &S);
    void dec_Counter(const QString &S);
    void LogCounter(const QString &S);

    void Log(const QString &text) { LogWriter().Log(text); }
    void Log10(const QString &text) { LogWriter().Log10(text); }
    void Log20(const QString &text) { LogWriter().Log20(text); }
    void Log30(const QString &text) { LogWriter().Log30(text); }
    void Log40(const QString &text) { LogWriter().Log40(text); }
    void Log50(const QString &text) { LogWriter().Log50(text); }
    void Log60(const QString &text) { LogWriter().Log60(text); }
    void Log70(const QString &text) { LogWriter().Log70(text); }
    void Log80(const QString &text) { LogWriter().Log80(text); }
    void Log90(const QString &text) { LogWriter().Log90(text); }
    void Log100(const QString &text) { LogWriter().Log100(text); }

    QString fCounterName;
};

/// The count of a counter name (0 when the name is not on the list).
int CounterValue(const QString &counterName);
/// The names on the counter list, in the order they were added.
QStringList CounterNames();

} // namespace zapra::ole
