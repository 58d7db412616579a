#include "platform/db/FirebirdClient.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTrace.h"

#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <cstring>
#include <thread>

namespace zapra::db {

namespace {

QString statusText(const ISC_STATUS *status)
{
    QStringList parts;
    char buffer[1024];
    const ISC_STATUS *vector = status;
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0)
        parts << QString::fromUtf8(buffer);
    return parts.join(QLatin1Char('\n'));
}

QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

void createDatabase(const ConnectionDef &def, int pageSize)
{
    if (const QString problem = def.embeddedPathProblem(); !problem.isEmpty())
        throw DbError(problem);
    if (def.isEmbedded() && QFileInfo::exists(def.effectivePath()))
        throw DbError(QStringLiteral("Database file \"%1\" already exists").arg(def.effectivePath()));

    QString sql = QStringLiteral("CREATE DATABASE %1").arg(quoted(def.clientDatabaseName()));
    QString traced = sql;
    if (!def.userName.isEmpty())
        sql += QStringLiteral(" USER %1").arg(quoted(def.userName));
    if (!def.password.isEmpty())
        sql += QStringLiteral(" PASSWORD %1").arg(quoted(def.password));
    const QString tail = QStringLiteral(" PAGE_SIZE %1 DEFAULT CHARACTER SET %2")
                             .arg(pageSize)
                             .arg(def.characterSet.isEmpty() ? QStringLiteral("UTF8") : def.characterSet);
    sql += tail;
    traced += tail;
    SqlTrace::statement(def.name, traced);

    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray utf8 = sql.toUtf8();
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, utf8.constData(), SQL_DIALECT_V6, nullptr)) {
        throw DbError(QStringLiteral("Cannot create database \"%1\": %2")
                          .arg(def.clientDatabaseName(), statusText(status)));
    }
    if (isc_detach_database(status, &db)) {
        throw DbError(QStringLiteral("Cannot close new database \"%1\": %2")
                          .arg(def.clientDatabaseName(), statusText(status)));
    }
}

struct EngineWarmUp::State
{
    std::thread thread;
    isc_db_handle db = 0;
    bool started = false;
    bool joined = false;
};

EngineWarmUp::EngineWarmUp() : m_state(std::make_unique<State>()) {}

EngineWarmUp::~EngineWarmUp()
{
    finish();
}

bool EngineWarmUp::start(const ConnectionDef &def)
{
    if (m_state->started || !def.isEmbedded() || !def.embeddedPathProblem().isEmpty()
        || !QFileInfo(def.effectivePath()).isFile())
        return false;
    // The parameters as the program's connection passes them (user, UTF8).
    const QByteArray path = QFile::encodeName(def.effectivePath());
    const QByteArray user = def.userName.toUtf8();
    const QByteArray password = def.password.toUtf8();
    const QByteArray charset = (def.characterSet.isEmpty() ? QStringLiteral("UTF8") : def.characterSet).toUtf8();
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const auto add = [&dpb](char item, const QByteArray &value) {
        if (value.isEmpty() || value.size() > 255)
            return;
        dpb.append(item);
        dpb.append(char(value.size()));
        dpb.append(value);
    };
    add(char(isc_dpb_user_name), user);
    add(char(isc_dpb_password), password);
    add(char(isc_dpb_lc_ctype), charset);
    m_state->started = true;
    State *state = m_state.get();
    m_state->thread = std::thread([state, path, dpb] {
        ISC_STATUS_ARRAY status{};
        if (isc_attach_database(status, 0, path.constData(), &state->db, static_cast<short>(dpb.size()),
                                dpb.constData()))
            state->db = 0;
    });
    return true;
}

void EngineWarmUp::wait()
{
    if (m_state->started && !m_state->joined) {
        m_state->thread.join();
        m_state->joined = true;
    }
}

bool EngineWarmUp::attached() const
{
    return m_state->joined && m_state->db != 0;
}

void EngineWarmUp::finish()
{
    wait();
    if (m_state->db) {
        ISC_STATUS_ARRAY status{};
        isc_detach_database(status, &m_state->db);
        m_state->db = 0;
    }
}

} // namespace zapra::db
