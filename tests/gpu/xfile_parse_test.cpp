#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gpu/d3dx8.h"
#include "platform/gpu/xfile_parser.h"
#include "platform/os/files.h"
#include "tests/support/shared_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

bool parse(const Bytes& file, gpu::XMesh& mesh, std::string& error) {
    return gpu::parseXFile(file.data(), file.size(), mesh, error);
}

// A failed parse is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The caller therefore goes on with whatever mesh came back, which is why the tests ASSERT
// the sizes before they index into it.
gpu::XMesh parsed(const Bytes& file) {
    gpu::XMesh mesh;
    std::string error;
    EXPECT_TRUE(parse(file, mesh, error)) << error;
    return mesh;
}

// A quad and a pentagon sharing one mesh; a material named at the top (with
// a name that begins with digits) and used by reference, one inline with a
// texture; templates, comments and an unknown object with braces in its
// string are passed over.
const char* POLYGONS = R"(xof 0303txt 0032
template Vector {
 <3d82ab5e-62da-11cf-ab39-0020af71e433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}
// a comment with a brace {
# and another }
Material 01_Red {
 1.0;0.0;0.0;1.0;;
 5.0;
 0.5;0.5;0.5;;
 0.0;0.0;0.0;;
}
Unknown thing { "a } string"; { nested 1; 2; } }
mesh quadAndPentagon {
 9;
 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;, 3;0;0;, 3;1;0;, 2.5;2;0;, 2;1;0;;
 2;
 4;0,1,2,3;,
 5;4,5,6,7,8;;
 MeshTextureCoords {
  9;
  0;0;, 1;0;, 1;1;, 0;1;, 0;0;, 1;0;, 1;1;, 0.5;1;, 0;1;;
 }
 MeshMaterialList {
  2;
  2;
  1,
  0;;
  { 01_Red }
  Material Green {
   0;1;0;0.5;;
   10;
   0;0;0;;
   0.1;0.2;0.3;;
   TextureFileName { "tex\\green.tga"; }
  }
 }
}
)";

TEST(XFileParse, PolygonsBecomeFansWithTheirMaterials) {
    gpu::XMesh mesh = parsed(bytesOf(POLYGONS));
    // Each polygon is a fan round its first corner, so n corners give n - 2 triangles: the quad
    // 0,1,2,3 gives 0,1,2 and 0,2,3, and the pentagon 4 to 8 gives three triangles that all start
    // at 4.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 4, 7, 8}));
    // The file lists one material per face (1, then 0), but attributes hold one per triangle: the
    // quad's 1 is written twice and the pentagon's 0 three times.
    EXPECT_EQ(mesh.attributes, (std::vector<uint32_t>{1, 1, 0, 0, 0}));
    ASSERT_EQ(mesh.vertices.size(), 9u);
    EXPECT_EQ(mesh.vertices[7].x, 2.5f);
    EXPECT_EQ(mesh.vertices[7].y, 2.0f);
    EXPECT_EQ(mesh.vertices[7].u, 0.5f);
    EXPECT_EQ(mesh.vertices[7].v, 1.0f);

    // Materials keep the order of the list, not of their definition in the file: the reference to
    // 01_Red comes first, the inline Green second.
    ASSERT_EQ(mesh.materials.size(), 2u);
    const D3DMATERIAL8& red = mesh.materials[0].material;
    EXPECT_EQ(red.Diffuse.r, 1.0f);
    EXPECT_EQ(red.Power, 5.0f);
    EXPECT_EQ(red.Specular.g, 0.5f);
    EXPECT_EQ(mesh.materials[0].textureName(), "");
    const D3DMATERIAL8& green = mesh.materials[1].material;
    EXPECT_EQ(green.Diffuse.g, 1.0f);
    EXPECT_EQ(green.Diffuse.a, 0.5f);
    EXPECT_EQ(green.Emissive.b, 0.3f);
    // POLYGONS is a raw string, so the file text holds two backslashes here. The expected name has
    // one: the parser must read the pair as an escape.
    EXPECT_EQ(mesh.materials[1].textureName(), "tex\\green.tga");
}

TEST(XFileParse, FramesMoveTheirMeshes) {
    // The outer frame scales x by 2 and moves by 10; the inner one, whose
    // matrix comes after its mesh, moves y by 5. The last mesh is in no frame.
    gpu::XMesh mesh = parsed(bytesOf(R"(xof 0303txt 0032
Frame Outer {
 FrameTransformMatrix { 2,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
 Frame Inner {
  Mesh {
   3; 1;0;0;, 0;1;0;, 0;0;1;;
   1; 3;0,1,2;;
   MeshNormals { 1; 0.707107;0.707107;0;; 1; 3;0,0,0;; }
  }
  FrameTransformMatrix relative { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,5,0,1;; }
 }
}
Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }
)"));
    // All meshes of a file are joined into one: three vertices from the framed mesh, then three
    // from the frameless one.
    ASSERT_EQ(mesh.vertices.size(), 6u);
    // Vertex 0 starts as (1, 0, 0). The inner frame makes it (1, 5, 0), then the outer one gives x
    // = 1 * 2 + 10 = 12 and leaves y at 5. The matrices hold their translation in the last row.
    EXPECT_FLOAT_EQ(mesh.vertices[0].x, 12);
    EXPECT_FLOAT_EQ(mesh.vertices[0].y, 5);
    EXPECT_FLOAT_EQ(mesh.vertices[2].z, 1);
    // Normals take the inverse transpose: (0.5, 1, 0), normalised.
    EXPECT_NEAR(mesh.vertices[0].nx, 1 / std::sqrt(5.0f), 1e-6);
    // Moving the normal like a position would double x instead of halving it and so swap the two
    // expected values.
    EXPECT_NEAR(mesh.vertices[0].ny, 2 / std::sqrt(5.0f), 1e-6);
    // The second vertex of the frameless mesh keeps x = 1, so the outer frame's matrix stops
    // applying at its closing brace.
    EXPECT_EQ(mesh.vertices[4].x, 1.0f);
    // The second mesh's own indices 0, 1, 2 are raised by the 3 vertices before it. Its material
    // number is raised in the same way, from 0 to 1.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    // Each mesh without a material list brings one white material.
    EXPECT_EQ(mesh.attributes, (std::vector<uint32_t>{0, 1}));
    ASSERT_EQ(mesh.materials.size(), 2u);
    EXPECT_EQ(mesh.materials[1].material.Diffuse.b, 1.0f);
}

TEST(XFileParse, VertexMeetingTwoNormalsIsSplit) {
    // Two faces share vertices 0 and 2; the second face gives them other normals.
    gpu::XMesh mesh = parsed(bytesOf(R"(xof 0303txt 0032
Mesh {
 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
 2; 3;0,1,2;, 3;0,2,3;;
 MeshNormals { 2; 0;0;1;, 0;1;0;; 2; 3;0,0,0;, 3;1,1,0;; }
}
)"));
    // The file gives normals per face corner, while an output vertex holds just one. Four
    // positions plus a copy each of vertices 0 and 2 make six.
    ASSERT_EQ(mesh.vertices.size(), 6u);
    // The second face is 0, 2, 3. Vertices 0 and 2 already carry the first normal, so their copies
    // are appended as 4 and 5. Vertex 3 is met for the first time and keeps its number.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 4, 5, 3}));
    EXPECT_EQ(mesh.vertices[4].x, 0.0f);
    EXPECT_EQ(mesh.vertices[4].ny, 1.0f);
    EXPECT_EQ(mesh.vertices[5].x, 1.0f);
    EXPECT_EQ(mesh.vertices[5].y, 1.0f);
    EXPECT_EQ(mesh.vertices[5].ny, 1.0f);
    EXPECT_EQ(mesh.vertices[0].nz, 1.0f);
    // The last corner of the second face names normal 0, so vertex 3 points along z although its
    // two neighbours in that face point along y.
    EXPECT_EQ(mesh.vertices[3].nz, 1.0f);
}

// Binary tokens.
struct BinaryX {
    Bytes b;
    // Chooses the width of the values written by floats(). It must agree with the size in the
    // header, as a reader has nothing else to tell it the width.
    bool doubles;
    explicit BinaryX(bool doubles_) : doubles(doubles_) {
        std::string header = doubles ? "xof 0303bin 0064" : "xof 0303bin 0032";
        b.assign(header.begin(), header.end());
    }
    // Low byte first, as are all numbers in the binary form; u32 builds on this by writing its low
    // half first.
    void u16(uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
    void u32(uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    // A token code, a 32-bit length, then the characters with no terminating zero. Code 1 is a
    // name, code 2 a string.
    void text(uint16_t code, const std::string& s) {
        u16(code);
        u32(uint32_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
    BinaryX& name(const std::string& s) {
        text(1, s);
        return *this;
    }
    BinaryX& string(const std::string& s) {
        text(2, s);
        u16(20); // ';'
        return *this;
    }
    // Braces are tokens of their own, 10 and 11. Each open() needs a matching close(), which
    // nothing here checks. Returning the object lets a chain of calls follow the nesting of the
    // file.
    BinaryX& open() {
        u16(10);
        return *this;
    }
    BinaryX& close() {
        u16(11);
        return *this;
    }
    // One token covers a whole run of integers, with a count before them. A run may span several
    // members, so counts and indices can share one list.
    BinaryX& ints(std::vector<uint32_t> values) {
        u16(6);
        u32(uint32_t(values.size()));
        for (uint32_t v : values)
            u32(v);
        return *this;
    }
    BinaryX& floats(std::vector<double> values) {
        u16(7);
        // The count is of numbers, not of 32-bit words: with doubles each value takes two words,
        // low word first.
        u32(uint32_t(values.size()));
        for (double v : values) {
            if (doubles) {
                uint64_t bits;
                std::memcpy(&bits, &v, 8);
                u32(uint32_t(bits));
                u32(uint32_t(bits >> 32));
            } else {
                // Narrowed to float here, so that the bits in the file are the ones the comparison
                // with the text form expects, even for values such as 0.1 that have no exact
                // binary form.
                float f = float(v);
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                u32(bits);
            }
        }
        return *this;
    }
};

// POLYGONS in binary; `intsFirst` writes all of the mesh's integers
// before its floats, as the packing rules allow.
Bytes binaryPolygons(bool doubles, bool intsFirst) {
    BinaryX x(doubles);
    // template Vector { <guid> FLOAT x; }
    x.u16(31);
    x.name("Vector").open();
    x.u16(5);
    // Token 5 is followed directly by the 16 bytes of the GUID, with no length. Around it, 31 is
    // template, 42 is FLOAT and 20 is the semicolon.
    x.b.insert(x.b.end(), 16, 0);
    x.u16(42);
    x.name("x");
    x.u16(20);
    x.close();
    // A single list fills all the members in order: four numbers of diffuse colour, the power,
    // three of specular and three of emissive.
    x.name("Material").name("01_Red").open().floats({1, 0, 0, 1, 5, .5, .5, .5, 0, 0, 0}).close();
    std::vector<double> positions = {0, 0, 0, 1, 0, 0, 1, 1,   0, 0, 1, 0, 2, 0,
                                     0, 3, 0, 0, 3, 1, 0, 2.5, 2, 0, 2, 1, 0};
    // The number of faces, then for each face its corner count and its corners: 2 faces, 4 corners
    // 0 to 3, 5 corners 4 to 8.
    std::vector<uint32_t> faces = {2, 4, 0, 1, 2, 3, 5, 4, 5, 6, 7, 8};
    x.name("Mesh").name("quadAndPentagon").open();
    if (intsFirst) {
        // The vertex count 9 goes in front, and the positions follow only after all the face data.
        // A reader taking values strictly in file order would meet face numbers where it needs
        // positions.
        faces.insert(faces.begin(), 9);
        x.ints(faces).floats(positions);
    } else {
        x.ints({9}).floats(positions).ints(faces);
    }
    x.name("MeshTextureCoords").open().ints({9});
    x.floats({0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, .5, 1, 0, 1}).close();
    x.name("MeshMaterialList").open().ints({2, 2, 1, 0});
    // A reference is just a name within braces, with no type before it.
    x.open().name("01_Red").close();
    x.name("Material").name("Green").open().floats({0, 1, 0, .5, 10, 0, 0, 0, .1, .2, .3});
    // Spelled TextureFileName in the text form, just as Mesh is mesh there; the two files match
    // only if type names are compared without regard to case.
    x.name("TextureFilename").open().string("tex\\green.tga").close();
    x.close().close().close();
    return x.b;
}

// An ASSERT in here leaves only this helper, so the caller's loop still goes on to the next
// encoding; the label tells which one failed. Vertices and materials are compared byte by byte, so
// even 0 and -0 would count as different.
void expectSameMesh(const gpu::XMesh& a, const gpu::XMesh& b, const std::string& label) {
    EXPECT_EQ(a.indices, b.indices) << label;
    EXPECT_EQ(a.attributes, b.attributes) << label;
    ASSERT_EQ(a.vertices.size(), b.vertices.size()) << label;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.vertices[i], &b.vertices[i], sizeof(gpu::XVertex)), 0)
            << label << " vertex " << i;
    ASSERT_EQ(a.materials.size(), b.materials.size()) << label;
    for (size_t i = 0; i < a.materials.size(); ++i) {
        EXPECT_EQ(a.materials[i].textureName(), b.materials[i].textureName()) << label;
        EXPECT_EQ(
            std::memcmp(&a.materials[i].material, &b.materials[i].material, sizeof(D3DMATERIAL8)),
            0)
            << label << " material " << i;
    }
}

// MSZIP: the body in blocks of `block` bytes, each deflated with the
// output before it as its history.
Bytes compressed(const char* header, const Bytes& file, size_t block) {
    Bytes out(header, header + 16);
    // The 16 header bytes are replaced by the compressed header and stay out of the blocks, but
    // the total below still counts them.
    Bytes body(file.begin() + 16, file.end());
    uint32_t total = uint32_t(file.size());
    out.insert(out.end(), {uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16), 0});
    for (size_t at = 0; at < body.size(); at += block) {
        size_t n = std::min(block, body.size() - at);
        z_stream z{};
        // Negative window bits give raw deflate data, without zlib's own header and checksum.
        deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // Deflate looks back at most 32768 bytes. With blocks of 200, the first has no history,
        // the second 200 bytes, the third 400.
        size_t history = std::min<size_t>(at, 32768);
        if (history) deflateSetDictionary(&z, body.data() + at - history, uInt(history));
        // Room for the worst case, so the single call with Z_FINISH can complete the block; the
        // buffer is then cut to what was written.
        Bytes packed(deflateBound(&z, uLong(n)));
        z.next_in = body.data() + at;
        z.avail_in = uInt(n);
        z.next_out = packed.data();
        z.avail_out = uInt(packed.size());
        deflate(&z, Z_FINISH);
        packed.resize(z.total_out);
        deflateEnd(&z);
        // The stored size includes the two letters C and K that open each block. Both sizes are 16
        // bits, so a block must stay below 65536 bytes.
        size_t packedSize = packed.size() + 2;
        out.insert(out.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(packedSize),
                               uint8_t(packedSize >> 8), 'C', 'K'});
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

TEST(XFileParse, EveryEncodingReadsTheSameMesh) {
    Bytes text = bytesOf(POLYGONS);
    gpu::XMesh expected = parsed(text);
    // Blocks of 200 bytes cut the text at arbitrary places and need the earlier output to unpack.
    // The binary body is shorter than 4096 bytes and fits in one block.
    const std::pair<const char*, Bytes> encodings[] = {
        {"binary", binaryPolygons(false, false)},
        {"binary, 64-bit floats", binaryPolygons(true, false)},
        {"binary, integers first", binaryPolygons(false, true)},
        {"compressed text, blocks sharing history", compressed("xof 0303tzip0032", text, 200)},
        {"compressed binary", compressed("xof 0303bzip0032", binaryPolygons(false, false), 4096)},
    };
    for (const auto& [label, file] : encodings)
        expectSameMesh(parsed(file), expected, label);
}

TEST(XFileParse, CutBinaryAndCompressedFilesFail) {
    REQUIRE_SHARED_FIXTURE("xfile");
    std::vector<Bytes> files = {binaryPolygons(false, false),
                                compressed("xof 0303tzip0032", bytesOf(POLYGONS), 200)};
    for (const char* name : {"test_cube_binary.x", "test_cube_compressed.x"}) {
        ASSERT_TRUE(
            os::readFile(sharedFixture(std::string("xfile/") + name), files.emplace_back()));
    }
    for (const Bytes& file : files) {
        for (size_t n = 0; n < file.size(); ++n) {
            // An exact-size copy, so that a read past the end shows under a memory checker.
            std::unique_ptr<uint8_t[]> copy(new uint8_t[n + 1]);
            std::copy(file.begin(), file.begin() + n, copy.get());
            gpu::XMesh mesh;
            std::string error;
            ASSERT_FALSE(gpu::parseXFile(copy.get(), n, mesh, error)) << n;
        }
    }
}

TEST(XFileParse, ReferencesShareTheirMaterialsTexture) {
    // 300 references to a material with a name of 2004 characters.
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ASSERT_EQ(D3DXLoadMeshFromX(TOBRIK_FIXTURES_DIR "/xfile/shared_material_references.x", 0,
                                nullptr, nullptr, &materials, &count, &mesh),
              D3D_OK);
    ASSERT_EQ(count, 300u);
    const std::string name = std::string(2000, 't') + ".tga";
    // The buffer holds 300 records and then the name once, with its zero: 2004 + 1 bytes. A copy
    // per reference would add about 600000 bytes.
    EXPECT_EQ(materials->GetBufferSize(), count * sizeof(D3DXMATERIAL) + name.size() + 1);
    const auto* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    for (DWORD i = 0; i < count; ++i)
        ASSERT_EQ(records[i].pTextureFilename, records[0].pTextureFilename) << i;
    // The loop above compares addresses; this compares the characters. The name lies in the
    // materials buffer, so it has to be read before Release.
    EXPECT_EQ(records[0].pTextureFilename, name);
    materials->Release();
    mesh->Release();
}

TEST(XFileParse, ATextureNameEndsAtAZeroByte) {
    // Handed out as a C string, the name is what comes before the zero.
    const char text[] = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                        " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;\n"
                        " TextureFilename { \"a.tga\0..\\up.tga\"; } } } }\n";
    // The length comes from sizeof, less the literal's own final zero. Going through bytesOf would
    // end the file at the zero inside the texture name.
    gpu::XMesh mesh = parsed(Bytes(text, text + sizeof text - 1));
    ASSERT_EQ(mesh.materials.size(), 1u);
    EXPECT_EQ(mesh.materials[0].textureName(), "a.tga");
}

TEST(XFileParse, DamagedFilesFailWithTheirReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"bad_header.x", "not a readable"},
        {"vertex_count_too_high.x", ""},
        {"vertex_count_too_low.x", "more values than the counts give"},
        {"face_index_out_of_range.x", "missing vertex"},
        {"normal_index_out_of_range.x", "missing normal"},
        {"normal_faces_mismatch.x", "normals for another number of faces"},
        {"normal_corners_mismatch.x", "normals for another number of corners"},
        {"texture_coords_count.x", "texture coordinates"},
        {"material_index_out_of_range.x", "missing material"},
        {"material_count_mismatch.x", "another number of materials"},
        {"unknown_material_reference.x", "unknown material"},
        {"more_material_indices_than_faces.x", "more faces"},
        {"unclosed_object.x", "ends inside"},
        {"unterminated_string.x", ""},
        {"no_faces.x", "no faces"},
        {"compressed, total one byte long", "not a readable"},
        {"frames in 100000 frames", "nested too deep"},
    };
    // Two of the names are no fixtures: their files are built here, and the rest are read from
    // disk.
    for (const auto& [name, reason] : cases) {
        Bytes file;
        if (std::string(name) == "compressed, total one byte long") {
            file = compressed("xof 0303tzip0032", bytesOf(POLYGONS), 200);
            // Byte 16 is the low byte of the total size, right after the header. The blocks
            // themselves stay intact, so only the check of the total can reject the file.
            ++file[16];
        } else if (std::string(name) == "frames in 100000 frames") {
            // The frames are never closed either, so getting this reason, and not the one for an
            // unclosed object, shows that the depth limit acts before the end of the file is
            // reached.
            std::string deep = "xof 0303txt 0032\n";
            for (int i = 0; i < 100000; ++i)
                deep += "Frame{";
            file = bytesOf(deep);
        } else {
            ASSERT_TRUE(os::readFile(std::string(TOBRIK_FIXTURES_DIR "/xfile/") + name, file))
                << name;
        }
        gpu::XMesh mesh;
        std::string error;
        EXPECT_FALSE(parse(file, mesh, error)) << name;
        EXPECT_NE(error.find(reason), std::string::npos) << name << ": " << error;
        // A failed parse must not leave part of a mesh behind for a caller to draw.
        EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty()) << name;
    }
}

} // namespace
