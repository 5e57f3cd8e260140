// The slots, modules and ports of the system as the trunk, slot port and module rows see
// them: which module types have which ports, how a port is named to the logical port
// conversion, which module types carry trunk lines, the cells of each row and the names
// of the module types.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "captions/layout_steps.h"

namespace kds::port_row_table {

// Table of the module records: record (slot, -) holds the module type in element 0.
inline constexpr uint16_t module_table = 424;

// Slots walked by the port rows: 1 to 6 (the repeat index runs from 100 x first_slot).
inline constexpr uint16_t last_slot = 6;

// The repeat index of port p of slot s in the port rows: slot_address x s + p.
inline constexpr uint16_t slot_address = 100;

// Logical ports: 0 to 123 are stations, 124 to 143 trunk lines.
inline constexpr uint16_t last_station_port = 123;
inline constexpr uint16_t first_trunk = 124;
inline constexpr uint16_t last_trunk = 143;

// ---------------------------------------------------------------------------------------
// Trunk ports
// ---------------------------------------------------------------------------------------

// How port p of a module is named to the logical port conversion, as the values b and c.
enum class port_split : uint8_t {
    pairs,      // b = p div 2, c = p mod 2
    c_is_port,  // b = 0, c = p
    b_is_port,  // b = p, c = 0
};

struct port_plan {
    std::initializer_list<uint16_t> types;
    uint8_t ports;  // N: ports 0 to N - 1
    port_split split;
};

// Module types whose ports are examined, with their port count and the naming of their
// ports; every other module type has no ports. Searched linearly.
inline constexpr port_plan port_plans[] = {
    // module types    N   b, c
    {{1},              8,  port_split::pairs},
    {{2},              4,  port_split::pairs},
    {{142, 144},       16, port_split::pairs},
    {{3, 146},         30, port_split::c_is_port},
    {{9, 169},         8,  port_split::b_is_port},
    {{14},             2,  port_split::b_is_port},
    {{15, 161, 177},   4,  port_split::b_is_port},
    {{235},            1,  port_split::b_is_port},
};

// The port plan of a module type; null when its ports are not examined.
constexpr const port_plan *port_plan_of(uint16_t module_type) {
    for (const port_plan &p : port_plans)
        for (uint16_t t : p.types)
            if (t == module_type) return &p;
    return nullptr;
}

// Port p of a module, named to the logical port conversion as the values b and c.
struct port_name {
    uint8_t b;
    uint8_t c;
};
constexpr port_name port_name_of(const port_plan &plan, uint16_t port) {
    switch (plan.split) {
    case port_split::pairs: return {static_cast<uint8_t>(port / 2), static_cast<uint8_t>(port % 2)};
    case port_split::c_is_port: return {0, static_cast<uint8_t>(port)};
    case port_split::b_is_port: return {static_cast<uint8_t>(port), 0};
    }
    return {0, 0};
}

// Module types whose trunk ports the trunk module rows list.
inline constexpr uint16_t trunk_module_types[] = {4, 9, 14, 15, 23, 24, 152, 161, 169, 177, 187};

struct element_row {
    uint16_t element;
    steps cells;
};

namespace layouts {
using namespace notation;

// Cells after the port cell of each trunk port row; `row` is the trunk index.
inline constexpr element_row trunk_port_rows[] = {
    {100, {S(8), V(115, row), pad(12), S(8), V(116, row), S(6)}},
    {118, {S(8), V(384, row)}},
    {125, {V(94, row)}},
    {150, {V(450, row_trunk)}},
    {247, {V(125, row), hyphens_to(5), pad(20)}},
    {267, {V(405, row)}},
    {286, {V(49, row_trunk)}},
    {343, {V(416, row)}},
};

// Cells after the port cell of each trunk module row. Elements 121, 196 and 199 walk
// ports 0 to 19 of slot 0 and read their table at the repeat index + 124.
inline constexpr element_row trunk_module_rows[] = {
    {121, {V(127, r_trunk)}},
    {193, {V(131, row_trunk), pad(20), V(128, row)}},
    {196, {V(572, r_trunk)}},
    {199, {V(575, r_trunk)}},
};
}  // namespace layouts

// ---------------------------------------------------------------------------------------
// Ports of a slot, by element
// ---------------------------------------------------------------------------------------

struct port_count_row {
    std::initializer_list<uint16_t> elements;
    std::initializer_list<uint16_t> types;
    uint8_t ports;
};

// Port count of a slot for the slot port rows, by element and module type; every other
// combination has no ports.
inline constexpr port_count_row port_counts[] = {
    // elements   module types  ports
    {{178, 182},  {1},          4},
    {{178, 182},  {2},          2},
    {{178, 182},  {142, 144},   8},
    {{180},       {3, 146},     1},
};

struct element_table {
    uint16_t element;
    uint16_t table;
};

constexpr bool listed(std::initializer_list<uint16_t> list, uint16_t v) {
    for (uint16_t x : list)
        if (x == v) return true;
    return false;
}

// Ports of a module of `module_type` that slot port element `element` looks at.
constexpr uint8_t slot_port_count(uint16_t element, uint16_t module_type) {
    for (const port_count_row &p : port_counts)
        if (listed(p.elements, element) && listed(p.types, module_type)) return p.ports;
    return 0;
}

// Table of the value of a slot port row, read at (slot, port) after 7 spaces and padded
// to 19 columns. Element 182 shows the call number of the logical port instead.
inline constexpr element_table slot_port_values[] = {
    {178, 476},
    {180, 477},
};

// ---------------------------------------------------------------------------------------
// Names of the module types
// ---------------------------------------------------------------------------------------

struct module_name {
    uint16_t type;
    uint16_t text;
};

// Text number of the name of each module type, three columns of type and text as the
// catalogue of module types lists them; every other type has no name.
inline constexpr module_name module_names[] = {
    // type text      type text      type text
    {1, 1286},     {13, 1292},    {140, 1510},
    {2, 1285},     {14, 1275},    {142, 1284},
    {3, 1278},     {15, 1276},    {144, 1284},
    {4, 1283},     {16, 1294},    {146, 1268},
    {5, 1282},     {23, 1280},    {152, 1269},
    {6, 1281},     {24, 1279},    {161, 1270},
    {7, 1780},     {67, 1751},    {162, 1589},
    {8, 1293},     {127, 1295},   {169, 1272},
    {9, 1277},     {134, 1289},   {173, 1287},
    {10, 1822},    {136, 1288},   {177, 1271},
    {11, 1823},    {138, 1511},   {187, 1274},
    {12, 1291},    {210, 1751},   {226, 1290},
                                  {230, 1304},
                                  {235, 1273},
};
static_assert(sizeof module_names / sizeof module_names[0] == 38);

}  // namespace kds::port_row_table
