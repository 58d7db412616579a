/*
 * Defines the category with QtInfoMsg as its lowest level enabled by default.
 */
#include "data/DataLog.h"

Q_LOGGING_CATEGORY(lcData, "zapra.data", QtInfoMsg)
