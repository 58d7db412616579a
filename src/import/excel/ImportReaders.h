#pragma once

// Puts the Excel and Caesar II readers behind the import's choice of reader
// by file extension. Called once at the start of every program that imports.
void RegisterSpreadsheetImportReaders();
