/*
 * Holds the single set of writer entries, built on first use and shared by all callers.
 */
#include "export/ExportWriters.h"

#include <stdexcept>
#include <string>

TExportWriters &ExportWriters()
{
    static TExportWriters writers;
    return writers;
}

void ThrowWriterMissing(const char *writerName)
{
    throw std::runtime_error(std::string("The writer ") + writerName + " is not part of this program version.");
}
