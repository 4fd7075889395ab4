// The layout of skeletal model files (.mdl), written down once for the model
// reader, the data generator and the tests' model builder.
//
// A model is a main file ("name.mdl", identifier "IDST", version 10), an
// optional texture file ("nameT.mdl", the same header, holding only the
// texture and skin tables) and sequence-group files ("name01.mdl", ...,
// identifier "IDSQ") holding the animations of sequences of groups 1 and up.
// Numbers are little-endian; names are zero-padded byte fields. A table is a
// count and the offset of its first record from the start of its file;
// FIELD offsets below are from the start of the header or of the record.
#pragma once

namespace mdl {

inline constexpr char MAIN_ID[] = "IDST";
inline constexpr char SEQUENCE_GROUP_ID[] = "IDSQ";
constexpr int VERSION = 10;

// Name fields: 32 bytes for bone names and sequence and group labels, 64 for
// file, texture, body-part and model names.
constexpr int LABEL_LENGTH = 32;
constexpr int NAME_LENGTH = 64;
// A vector is three floats: x, y, z.
constexpr int VECTOR_SIZE = 12;

// Header of a main or texture file.
constexpr int HEADER_SIZE = 244;
constexpr int HEADER_ID = 0; // four characters
constexpr int HEADER_VERSION = 4;
constexpr int HEADER_NAME = 8;     // 64 bytes
constexpr int HEADER_LENGTH = 72;  // of the whole file
constexpr int HEADER_BOUNDS = 112; // min x, y, z, then max x, y, z
constexpr int HEADER_BONE_COUNT = 140, HEADER_BONES = 144;
constexpr int HEADER_CONTROLLER_COUNT = 148, HEADER_CONTROLLERS = 152;
constexpr int HEADER_SEQUENCE_COUNT = 164, HEADER_SEQUENCES = 168;
constexpr int HEADER_GROUP_COUNT = 172, HEADER_GROUPS = 176;
constexpr int HEADER_TEXTURE_COUNT = 180, HEADER_TEXTURES = 184;
constexpr int HEADER_TEXTURE_DATA = 188; // where embedded pixels would start
// The skin table: references x families 16-bit texture indices, family-major.
constexpr int HEADER_SKIN_REFERENCE_COUNT = 192, HEADER_SKIN_FAMILY_COUNT = 196;
constexpr int HEADER_SKINS = 200;
constexpr int HEADER_BODY_PART_COUNT = 204, HEADER_BODY_PARTS = 208;
constexpr int HEADER_TRANSITIONS = 240;

// Header of a sequence-group file.
constexpr int GROUP_HEADER_SIZE = 76;
constexpr int GROUP_HEADER_NAME = 8; // 64 bytes
constexpr int GROUP_HEADER_LENGTH = 72;

constexpr int BONE_SIZE = 112;
constexpr int BONE_NAME = 0; // 32 bytes
constexpr int BONE_PARENT = 32;
constexpr int BONE_CONTROLLERS = 40; // six controller indices, -1 for none
constexpr int BONE_VALUES = 64;      // six floats: position x, y, z, rotation x, y, z
constexpr int BONE_SCALES = 88;      // six floats

constexpr int CONTROLLER_SIZE = 24;
constexpr int CONTROLLER_TYPE = 4;
constexpr int CONTROLLER_START = 8;
constexpr int CONTROLLER_END = 12;
constexpr int CONTROLLER_INDEX = 20;

constexpr int SEQUENCE_SIZE = 176;
constexpr int SEQUENCE_LABEL = 0; // 32 bytes
constexpr int SEQUENCE_FRAME_RATE = 32;
constexpr int SEQUENCE_FRAME_COUNT = 56;
constexpr int SEQUENCE_MOTION_TYPE = 68;
constexpr int SEQUENCE_MOTION_BONE = 72;
constexpr int SEQUENCE_BOUNDS_MIN = 96;
constexpr int SEQUENCE_BOUNDS_MAX = 108;
constexpr int SEQUENCE_BLEND_COUNT = 120;
// Offset of the animation records in the file of the sequence's group; for
// group 0 counted from that group's data offset.
constexpr int SEQUENCE_ANIMATION = 124;
constexpr int SEQUENCE_BLEND_TYPES = 128;  // two
constexpr int SEQUENCE_BLEND_STARTS = 136; // two floats
constexpr int SEQUENCE_BLEND_ENDS = 144;   // two floats
constexpr int SEQUENCE_GROUP = 156;

constexpr int GROUP_SIZE = 104;
constexpr int GROUP_LABEL = 0;      // 32 bytes
constexpr int GROUP_FILE_NAME = 32; // 64 bytes
constexpr int GROUP_DATA = 100;

constexpr int TEXTURE_SIZE = 80;
constexpr int TEXTURE_NAME = 0; // 64 bytes
constexpr int TEXTURE_FLAGS = 64;
constexpr int TEXTURE_WIDTH = 68;
constexpr int TEXTURE_HEIGHT = 72;
constexpr int TEXTURE_PIXELS = 76;

constexpr int BODY_PART_SIZE = 76;
constexpr int BODY_PART_NAME = 0; // 64 bytes
constexpr int BODY_PART_MODEL_COUNT = 64;
constexpr int BODY_PART_BASE = 68;
constexpr int BODY_PART_MODELS = 72;

// A model of a body part: its vertices and normals (12-byte vectors), the
// bone byte of each, and its meshes.
constexpr int MODEL_SIZE = 112;
constexpr int MODEL_NAME = 0; // 64 bytes
constexpr int MODEL_RADIUS = 68;
constexpr int MODEL_MESH_COUNT = 72, MODEL_MESHES = 76;
constexpr int MODEL_VERTEX_COUNT = 80, MODEL_VERTEX_BONES = 84, MODEL_VERTICES = 88;
constexpr int MODEL_NORMAL_COUNT = 92, MODEL_NORMAL_BONES = 96, MODEL_NORMALS = 100;

// A mesh's triangle commands: runs of a 16-bit count (n > 0: a strip of n
// command vertices, n < 0: a fan of -n), ended by a count of 0.
constexpr int MESH_SIZE = 20;
constexpr int MESH_TRIANGLE_COUNT = 0;
constexpr int MESH_COMMANDS = 4;
constexpr int MESH_SKIN_REFERENCE = 8;
constexpr int MESH_NORMAL_COUNT = 12;

// Command vertex: vertex index, normal index, s, t (16 bits each).
constexpr int COMMAND_VERTEX_SIZE = 8;

// One per bone and blend: six 16-bit offsets, from the record, of each
// channel's packed runs (0: the channel keeps its rest value). A run is a
// byte of stored values, a byte of frames covered and the 16-bit values.
constexpr int ANIMATION_RECORD_SIZE = 12;

} // namespace mdl
