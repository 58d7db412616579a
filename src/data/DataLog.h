#pragma once

#include <QLoggingCategory>

/// Developer traces of the data layer (off unless QT_LOGGING_RULES enables
/// "zapra.data.debug").
Q_DECLARE_LOGGING_CATEGORY(lcData)
