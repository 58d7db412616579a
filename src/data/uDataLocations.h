#pragma once

#include <QString>

namespace zapra::data {

/// Names of the connection definitions of the three databases.
inline constexpr const char *SysDbDefinition = "ZAPRA_SYSDB_10_0_0";
inline constexpr const char *PrjDbDefinition = "ZAPRA_PRJDB_10_0_0";
inline constexpr const char *GlbDbDefinition = "ZAPRA_GLBDB_10_0_0";

/// The folder of the program's databases: $ZAPRA_DATA_DIR, else
/// $XDG_DATA_HOME/zapra (by default ~/.local/share/zapra).
QString dataDirectory();

/// The connection definitions file shared by ZapraV10 and Trellon.
QString connectionDefsFile();
QString connectionDefsFile(const QString &dataDir);

/// The login name of the user running the program.
QString currentLoginName();

/// The folder of the demo catalogue shipped beside the program.
QString shippedCatalogueDirectory();

} // namespace zapra::data
