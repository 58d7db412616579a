// A second DXF reader for the tests (dxflib, independent of ezdxf and of the
// program): prints how many LINE, CIRCLE, POLYLINE and TEXT entities a file
// holds, as "LINE n CIRCLE n POLYLINE n TEXT n". Exit code 1 when the file
// cannot be read.

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cstdio>

namespace {

class EntityCounter : public DL_CreationAdapter
{
public:
    void addLine(const DL_LineData &) override { ++lines; }
    void addCircle(const DL_CircleData &) override { ++circles; }
    void addPolyline(const DL_PolylineData &) override { ++polylines; }
    void addText(const DL_TextData &) override { ++texts; }

    int lines = 0;
    int circles = 0;
    int polylines = 0;
    int texts = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dxf_entity_count <file.dxf>\n");
        return 2;
    }
    EntityCounter counter;
    DL_Dxf dxf;
    if (!dxf.in(argv[1], &counter)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::printf("LINE %d CIRCLE %d POLYLINE %d TEXT %d\n", counter.lines, counter.circles, counter.polylines,
                counter.texts);
    return 0;
}
