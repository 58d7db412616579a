#pragma once

#include <QString>

enum class TtraceType { ttFile, ttMonitor, ttCustom };

/// The options of the database statement trace.
class IDBtrace
{
public:
    virtual ~IDBtrace() = default;
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual TtraceType GetTraceType() const = 0;
    virtual void SetTraceType(TtraceType type) = 0;
    virtual QString GetFileName() const = 0;
    virtual void SetFileName(const QString &fileName) = 0;
    virtual QString GetHost() const = 0;
    virtual void SetHost(const QString &host) = 0;
    virtual int GetPort() const = 0;
    virtual void SetPort(int port) = 0;
    /// Switches the statement trace of the connections on or off to match:
    /// only a trace to a file exists here.
    virtual void ApplyToConnections() = 0;
};

class TDBTrace final : public IDBtrace
{
public:
    /// Tracing off, no file yet: the trace file is made in the user's
    /// temporary folder when tracing to a file is first switched on (unless
    /// a file name was set).
    TDBTrace();

    bool GetEnabled() const override { return fDbTraceEnabled; }
    void SetEnabled(bool enabled) override;
    TtraceType GetTraceType() const override { return fDbTraceType; }
    void SetTraceType(TtraceType type) override;
    QString GetFileName() const override { return fDbTraceFileName; }
    void SetFileName(const QString &fileName) override;
    QString GetHost() const override { return fDbTraceHost; }
    void SetHost(const QString &host) override { fDbTraceHost = host; }
    int GetPort() const override { return fDbTracePort; }
    void SetPort(int port) override { fDbTracePort = port; }
    void ApplyToConnections() override;

private:
    bool fDbTraceEnabled = false;
    TtraceType fDbTraceType = TtraceType::ttFile;
    QString fDbTraceFileName;
    QString fDbTraceHost = QStringLiteral("127.0.0.1");
    int fDbTracePort = 8050;
};
