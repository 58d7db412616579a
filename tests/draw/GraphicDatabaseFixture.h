#pragma once

// Graphic databases for tests: compiled from picture sources by the build's
// GraphicCompiler into a temporary folder, or held in memory, and opened as
// the library's graphic files; the recorded calls of a drawing with the pen,
// brush and font of each, to compare two drawings call by call.

#include "DrawFixture.h"

#include "draw/DrawList.h"
#include "draw/FigureTypes.h"
#include "draw/GraphicElementStream.h"
#include "draw/GraphicIndex.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zapra::test {

inline QString graphicCompilerPath() { return binDir() + QStringLiteral("/GraphicCompiler"); }

/// Every recorded call with the tools that shaped it.
inline std::vector<std::string> callsWithTools(const gdi::RecordingDeviceContext &dc)
{
    std::vector<std::string> out;
    for (const gdi::RecordedCall &call : dc.calls()) {
        std::string line = call.describe();
        line += " pen " + std::to_string(static_cast<int>(call.pen.style)) + "/" + std::to_string(call.pen.width) +
                "/" + std::to_string(call.pen.color);
        if (call.kind == gdi::RecordedCall::Kind::Polygon || call.kind == gdi::RecordedCall::Kind::FillRgn)
            line += " brush " + std::to_string(static_cast<int>(call.brush.style)) + "/" +
                    std::to_string(call.brush.color);
        if (call.kind == gdi::RecordedCall::Kind::TextOut)
            line += " align " + std::to_string(call.textAlign) + " esc " + std::to_string(call.font.escapement);
        out.push_back(line);
    }
    return out;
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Puts the draw list, the layout's values and the record fields back to
/// their start values and empties the name cache.
inline void resetGraphicsState()
{
    using namespace zapra::draw;
    drawList = {};
    drawListCount = 0;
    referencePoint = {};
    holeOffset = 0;
    hangerSymbolX = 0;
    pieceStyle = 0;
    graphicsRecordFields = GraphicsRecordFields{};
    graphicCache.clear();
    indexRecord = GraphicIndexRecord{};
}

/// A drawing pass on a recording context with graphic files of its own.
class GraphicDatabaseFixture : public DrawFixture
{
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        resetGraphicsState();
    }

    void TearDown() override
    {
        closeFiles();
        resetGraphicsState();
        DrawFixture::TearDown();
    }

    QString folder() const { return m_folder.path(); }

    /// Runs the compiler on one source file holding `source`; the result of
    /// the run.
    ProcessResult compile(const std::string &source, const QString &outputFolder = {})
    {
        const QString path = m_folder.filePath(QStringLiteral("source.graphic"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(source.data(), static_cast<qint64>(source.size()));
        file.close();
        return runProcess(graphicCompilerPath(),
                          {QStringLiteral("--output"), outputFolder.isEmpty() ? folder() : outputFolder, path});
    }

    /// Compiles a source and opens the result as the library's graphic
    /// files.
    void compileAndOpen(const std::string &source)
    {
        const ProcessResult result = compile(source);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        openFiles(m_folder.filePath(QStringLiteral("graphic.idx")), m_folder.filePath(QStringLiteral("graphic.dat")));
    }

    void openFiles(const QString &indexPath, const QString &dataPath)
    {
        closeFiles();
        m_index = std::fopen(indexPath.toStdString().c_str(), "rb");
        m_data = std::fopen(dataPath.toStdString().c_str(), "rb");
        ASSERT_NE(m_index, nullptr);
        ASSERT_NE(m_data, nullptr);
        draw::graphicIndexFile = m_index;
        draw::useGraphicDataFile(m_data);
    }

    /// Opens byte arrays as the graphic files (kept alive by the fixture).
    void openBytes(const QByteArray &index, const QByteArray &data)
    {
        closeFiles();
        m_indexBytes = index;
        m_dataBytes = data;
        // fmemopen needs at least one byte; an empty file reads as
        // /dev/null does. The files are opened for reading only, so the
        // shared bytes are read where they are: taking data() would copy the
        // whole index on every open.
        const auto readOnly = [](const QByteArray &bytes) {
            return bytes.isEmpty() ? std::fopen("/dev/null", "rb")
                                   : fmemopen(const_cast<char *>(bytes.constData()),
                                              static_cast<size_t>(bytes.size()), "rb");
        };
        m_index = readOnly(m_indexBytes);
        m_data = readOnly(m_dataBytes);
        ASSERT_NE(m_index, nullptr);
        ASSERT_NE(m_data, nullptr);
        draw::graphicIndexFile = m_index;
        draw::useGraphicDataFile(m_data);
    }

    void closeFiles()
    {
        draw::graphicIndexFile = nullptr;
        draw::graphicDataFile = nullptr;
        if (m_index)
            std::fclose(m_index);
        if (m_data)
            std::fclose(m_data);
        m_index = nullptr;
        m_data = nullptr;
    }

    /// Puts a picture of the open database into the draw list.
    void putPicture(std::size_t slot, const std::string &name, double x, double y)
    {
        draw::findGraphic(name);
        draw::DrawListItem &item = draw::drawList.at(slot);
        item = draw::DrawListItem{};
        name.copy(item.name, draw::graphicNameSize);
        item.dataOffset = draw::indexRecord.dataOffset;
        item.x = x;
        item.y = y;
        item.nextX = x + draw::indexRecord.insertX;
        item.nextY = y + draw::indexRecord.insertY;
    }

private:
    QTemporaryDir m_folder;
    std::FILE *m_index = nullptr;
    std::FILE *m_data = nullptr;
    QByteArray m_indexBytes;
    QByteArray m_dataBytes;
};

} // namespace zapra::test
