// Two workstations on one project database through the test server: each a
// process of its own (store_client) saving with SaveSupport.
#include "support/FreshDatabases.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include "platform/db/ConnectionDefs.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include <signal.h>

using zapra::data::DatabaseKind;

namespace {

constexpr qint64 FirstDrawing = 1000005; // user 1, drawing 5

/// One workstation: a store_client process whose output is read line by line.
class Workstation
{
public:
    Workstation(const QString &defsFile, const QString &login, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), QStringLiteral(ZAPRA_TEST_FIREBIRD_ROOT));
        env.insert(QStringLiteral("ZAPRA_UNATTENDED"), QStringLiteral("1"));
        // The login comes from the definitions file alone.
        env.insert(QStringLiteral("ISC_USER"), QString());
        env.insert(QStringLiteral("ISC_PASSWORD"), QString());
        m_process.setProcessEnvironment(env);
        // Warnings too, so that a failure shows all the client said.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(zapra::test::binDir() + QStringLiteral("/store_client"),
                        QStringList{defsFile, login} + args);
    }
    ~Workstation()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    /// Waits (bounded) until the client prints a line starting with `word`.
    bool waitFor(const QString &word, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        while (!m_output.contains(word)) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return readAll().contains(word);
            m_process.waitForReadyRead(100);
            readAll();
        }
        return true;
    }
    /// Reads what the client printed so far; true once it holds or ended.
    bool holdingOrEnded()
    {
        m_process.waitForReadyRead(50);
        return readAll().contains(QStringLiteral("HOLDING")) || m_process.state() == QProcess::NotRunning;
    }
    bool holding() const { return m_output.contains(QStringLiteral("HOLDING")); }
    /// Lets a holding client commit. QProcess writes only from its own
    /// waits or the event loop: the line is sent now, not when this client
    /// is next waited for (another client may be waiting on this one).
    void goOn()
    {
        m_process.write("go\n");
        m_process.waitForBytesWritten(10000);
    }
    /// Waits (bounded) for the end; true when the client has ended (also
    /// when it had ended before: a refused save ends at once).
    bool finish(int ms = 60000)
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(ms);
        readAll();
        return m_process.state() == QProcess::NotRunning;
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    void killHard() { ::kill(pid_t(m_process.processId()), SIGKILL); }
    QString output() const { return m_output; }

private:
    QString readAll()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output;
    }
    QProcess m_process;
    QString m_output;
};

class TwoWorkstations : public zapra::test::FreshDatabases
{
protected:
    void SetUp() override
    {
        FreshDatabases::SetUp();
        const zapra::test::TestServer *server = zapra::test::testServer();
        if (!server)
            GTEST_SKIP() << "runs through the test server (CTest label server)";
        zapra::db::ConnectionDefs defs;
        // The login and password come from the definitions file.
        for (DatabaseKind kind : {DatabaseKind::System, DatabaseKind::Project, DatabaseKind::Global})
            defs.set(connectionDef(kind));
        m_defs = folder() + QStringLiteral("/connectiondefs.ini");
        ASSERT_TRUE(defs.save(m_defs));
        // Drawing 5 as it stands before the workstations meet.
        Workstation seed(m_defs, testLogin(), {QStringLiteral("overwrite"), QStringLiteral("5"), QStringLiteral("1")});
        ASSERT_TRUE(seed.finish()) << "the first save did not end";
        ASSERT_TRUE(seed.output().contains(QStringLiteral("SAVED 1000005"))) << seed.output().toStdString();
    }

    std::unique_ptr<Workstation> start(const QStringList &args)
    {
        return std::make_unique<Workstation>(m_defs, testLogin(), args);
    }

    /// What is stored for a drawing, read through a fresh connection: the
    /// marker of its row and of every part and extra item (a support made by
    /// client m carries m in all of them), and the counts.
    struct Stored
    {
        int rows = 0;
        QList<int> rowMarkers, partMarkers, itemMarkers;
    };
    Stored stored(qint64 key)
    {
        const zapra::db::ConnectionDef def = connectionDef(DatabaseKind::Project);
        zapra::db::Connection fresh(QStringLiteral("check-%1").arg(++m_checks));
        fresh.open(def);
        Stored s;
        QSqlQuery q = fresh.exec(QStringLiteral("SELECT K_RDM FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {key});
        while (q.next()) {
            ++s.rows;
            s.rowMarkers << qRound(q.value(0).toDouble() - 100.0);
        }
        q = fresh.exec(QStringLiteral("SELECT KB_GEW FROM KONBTL10 WHERE KB_F_NR_AUS = ? ORDER BY KB_POS"), {key});
        while (q.next())
            s.partMarkers << int(q.value(0).toDouble());
        q = fresh.exec(QStringLiteral("SELECT KE_GEW FROM KONETR10 WHERE KE_F_NR_AUS = ? ORDER BY ID"), {key});
        while (q.next())
            s.itemMarkers << qRound(q.value(0).toDouble());
        return s;
    }

    /// The drawing holds exactly what client `marker` stored.
    void expectWhollyOf(qint64 key, int marker)
    {
        const Stored s = stored(key);
        EXPECT_EQ(s.rows, 1);
        EXPECT_EQ(s.rowMarkers, QList<int>{marker});
        EXPECT_EQ(s.partMarkers, QList<int>(2 + marker % 5, marker));
        EXPECT_EQ(s.itemMarkers, QList<int>(1 + marker % 3, marker));
    }

    QString m_defs;
    int m_checks = 0;
};

} // namespace

TEST_F(TwoWorkstations, OverlappingOverwritesLeaveOneWinnerWhole)
{
    auto first = start({QStringLiteral("overwrite"), QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("hold")});
    ASSERT_TRUE(first->waitFor(QStringLiteral("HOLDING"))) << first->output().toStdString();
    auto second = start({QStringLiteral("overwrite"), QStringLiteral("5"), QStringLiteral("3")});
    // The second waits on the row the first holds, until the first commits.
    EXPECT_FALSE(second->finish(3000)) << second->output().toStdString();
    first->goOn();
    ASSERT_TRUE(first->finish()) << first->output().toStdString();
    ASSERT_TRUE(second->finish()) << "the second save still waits";
    EXPECT_TRUE(first->output().contains(QStringLiteral("SAVED 1000005"))) << first->output().toStdString();
    EXPECT_TRUE(second->output().contains(QStringLiteral("REFUSED"))) << second->output().toStdString();
    EXPECT_TRUE(second->output().contains(QStringLiteral("update conflicts with concurrent update")))
        << second->output().toStdString();
    expectWhollyOf(FirstDrawing, 2);
}

TEST_F(TwoWorkstations, AKilledWorkstationLeavesTheDrawingAsItWas)
{
    auto victim = start({QStringLiteral("overwrite"), QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("hold")});
    ASSERT_TRUE(victim->waitFor(QStringLiteral("HOLDING"))) << victim->output().toStdString();
    victim->killHard();
    ASSERT_TRUE(victim->finish());
    expectWhollyOf(FirstDrawing, 1);

    // Killed while another save waits on its row: the server rolls the dead
    // attachment back and the waiting save goes through.
    auto holder = start({QStringLiteral("overwrite"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("hold")});
    ASSERT_TRUE(holder->waitFor(QStringLiteral("HOLDING"))) << holder->output().toStdString();
    auto waiting = start({QStringLiteral("overwrite"), QStringLiteral("5"), QStringLiteral("3")});
    EXPECT_FALSE(waiting->finish(3000)) << waiting->output().toStdString();
    holder->killHard();
    ASSERT_TRUE(holder->finish());
    ASSERT_TRUE(waiting->finish(30000)) << "the waiting save did not go through";
    EXPECT_TRUE(waiting->output().contains(QStringLiteral("SAVED 1000005"))) << waiting->output().toStdString();
    expectWhollyOf(FirstDrawing, 3);
}

TEST_F(TwoWorkstations, OneUserStoringTwoNewDrawingsAtOnceNeverSharesANumber)
{
    auto a = start({QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("hold")});
    auto b = start({QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("hold")});
    // Until both hold (or ended), or one holds and the other has waited on
    // it for three seconds: then both go on.
    QDeadlineTimer deadline(60000);
    std::optional<QDeadlineTimer> otherWaits;
    for (;;) {
        const bool aReady = a->holdingOrEnded();
        const bool bReady = b->holdingOrEnded();
        if ((aReady && bReady) || (otherWaits && otherWaits->hasExpired()))
            break;
        if (!otherWaits && (a->holding() || b->holding()))
            otherWaits = QDeadlineTimer(3000);
        ASSERT_FALSE(deadline.hasExpired()) << "neither client reached its commit:\n"
                                            << a->output().toStdString() << "\n" << b->output().toStdString();
    }
    a->goOn();
    b->goOn();
    ASSERT_TRUE(a->finish()) << a->output().toStdString() << "\n(other) " << b->output().toStdString();
    ASSERT_TRUE(b->finish()) << b->output().toStdString() << "\n(other) " << a->output().toStdString();
    int saved = 0;
    for (const Workstation *w : {a.get(), b.get()}) {
        const QString out = w->output();
        ASSERT_TRUE(out.contains(QStringLiteral("SAVED ")) || out.contains(QStringLiteral("REFUSED "))) << out.toStdString();
        if (!out.contains(QStringLiteral("SAVED ")))
            continue;
        ++saved;
        const qint64 key = out.section(QStringLiteral("SAVED "), 1).section(QLatin1Char('\n'), 0, 0).trimmed().toLongLong();
        EXPECT_NE(key, FirstDrawing);
        expectWhollyOf(key, w == a.get() ? 2 : 3);
    }
    EXPECT_GE(saved, 1);
    // Never two rows under one number.
    zapra::db::Connection &project = connection(DatabaseKind::Project);
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM KONSTR10")).toInt(), 1 + saved);
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(DISTINCT K_F_NR_AUS) FROM KONSTR10")).toInt(), 1 + saved);
}

TEST_F(TwoWorkstations, OneUserStoringNewDrawingsAtOnceTakesDistinctConsecutiveNumbers)
{
    const auto counter = [this] {
        return connection(DatabaseKind::Global).scalar(QStringLiteral("SELECT F_LFD_NR FROM FIRDAT")).toLongLong();
    };
    const auto savedKey = [](const Workstation &w) {
        const QString out = w.output();
        return out.contains(QStringLiteral("SAVED "))
                   ? out.section(QStringLiteral("SAVED "), 1).section(QLatin1Char('\n'), 0, 0).trimmed().toLongLong()
                   : qint64(-1);
    };
    // Past drawing 5, which the fixture stored.
    connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = 6"));
    qint64 next = counter();
    ASSERT_EQ(next, 6);
    for (int round = 1; round <= 30; ++round) {
        SCOPED_TRACE(round);
        // Started together, the two take their numbers about at once.
        auto a = start({QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("2")});
        auto b = start({QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("3")});
        ASSERT_TRUE(a->finish()) << a->output().toStdString();
        ASSERT_TRUE(b->finish()) << b->output().toStdString();
        const qint64 keyA = savedKey(*a);
        const qint64 keyB = savedKey(*b);
        ASSERT_GT(keyA, 0) << a->output().toStdString();
        ASSERT_GT(keyB, 0) << b->output().toStdString();
        // Both numbers come from the counter, one after the other.
        EXPECT_EQ(std::min(keyA, keyB), 1000000 + next);
        EXPECT_EQ(std::max(keyA, keyB), 1000000 + next + 1);
        expectWhollyOf(keyA, 2);
        expectWhollyOf(keyB, 3);
        next += 2;
        ASSERT_EQ(counter(), next);
    }
    zapra::db::Connection &project = connection(DatabaseKind::Project);
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(DISTINCT K_F_NR_AUS) FROM KONSTR10")).toInt(), 1 + 60);
}
