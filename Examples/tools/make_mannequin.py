#!/usr/bin/env python3
"""Writes the example humanoid skeleton used by the headless editor's examples.

The bones follow the engine mannequin's names (root, pelvis, spine_01..spine_03, neck_01, head,
clavicle/upperarm/lowerarm/hand/middle_01 on each side, thigh/calf/foot/ball on each side), stood in
a T-pose. The bones are laid out in the engine's frame (X forward, Y right, so the left side on -Y,
Z up, centimetres) and each file is written in its own format's convention, so that an importer that
brings the file into the engine's frame gets the engine mannequin back:

  mannequin.gltf  glTF 2.0 (metres, Y up, the character facing +Z, its left at +X) with one embedded
                  buffer: the joints as nodes, a skin over them and a small mesh skinned to every
                  joint (a triangle per bone), so importers see bones;
  mannequin.bvh   the same hierarchy as a BVH capture with one frame (centimetres, Y up, facing +Z,
                  its left at +X).

An engine point (X, Y, Z) is the file's (-Y, Z, X) in the file's units.

Run it again after changing the bone list: python3 Examples/tools/make_mannequin.py
"""

import base64
import json
import os
import struct

# (name, parent, offset from the parent in cm, x forward, y right, z up)
BONES = [
    ("root", None, (0.0, 0.0, 0.0)),
    ("pelvis", "root", (0.0, 0.0, 96.0)),
    ("spine_01", "pelvis", (0.0, 0.0, 10.0)),
    ("spine_02", "spine_01", (0.0, 0.0, 14.0)),
    ("spine_03", "spine_02", (0.0, 0.0, 14.0)),
    ("neck_01", "spine_03", (0.0, 0.0, 16.0)),
    ("head", "neck_01", (0.0, 0.0, 10.0)),
    ("clavicle_l", "spine_03", (0.0, -4.0, 12.0)),
    ("upperarm_l", "clavicle_l", (0.0, -14.0, 0.0)),
    ("lowerarm_l", "upperarm_l", (0.0, -28.0, 0.0)),
    ("hand_l", "lowerarm_l", (0.0, -26.0, 0.0)),
    ("middle_01_l", "hand_l", (0.0, -10.0, 0.0)),
    ("clavicle_r", "spine_03", (0.0, 4.0, 12.0)),
    ("upperarm_r", "clavicle_r", (0.0, 14.0, 0.0)),
    ("lowerarm_r", "upperarm_r", (0.0, 28.0, 0.0)),
    ("hand_r", "lowerarm_r", (0.0, 26.0, 0.0)),
    ("middle_01_r", "hand_r", (0.0, 10.0, 0.0)),
    ("thigh_l", "pelvis", (0.0, -9.0, -4.0)),
    ("calf_l", "thigh_l", (0.0, 0.0, -44.0)),
    ("foot_l", "calf_l", (0.0, 0.0, -42.0)),
    ("ball_l", "foot_l", (14.0, 0.0, -6.0)),
    ("thigh_r", "pelvis", (0.0, 9.0, -4.0)),
    ("calf_r", "thigh_r", (0.0, 0.0, -44.0)),
    ("foot_r", "calf_r", (0.0, 0.0, -42.0)),
    ("ball_r", "foot_r", (14.0, 0.0, -6.0)),
]

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.dirname(HERE)


def to_file(point, cm_per_unit):
    """An engine point (X forward, Y right, Z up, cm) in a Y-up, +Z forward, +X left file."""
    x, y, z = point
    return (-y / cm_per_unit + 0.0, z / cm_per_unit + 0.0, x / cm_per_unit + 0.0)


def as_float32(value):
    """The value a float32 accessor holds, so min and max match the buffer exactly."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def world_positions():
    index = {name: i for i, (name, _, _) in enumerate(BONES)}
    world = []
    for name, parent, offset in BONES:
        base = world[index[parent]] if parent else (0.0, 0.0, 0.0)
        world.append(tuple(b + o for b, o in zip(base, offset)))
    return index, world


def write_gltf(path):
    index, world = world_positions()
    world = [to_file(p, 100.0) for p in world]
    count = len(BONES)

    positions = b""
    joints = b""
    weights = b""
    for i, (x, y, z) in enumerate(world):
        for dx, dy, dz in ((0.0, 0.0, 0.0), (0.01, 0.0, 0.0), (0.0, 0.01, 0.0)):
            positions += struct.pack("<3f", x + dx, y + dy, z + dz)
            joints += struct.pack("<4H", i, 0, 0, 0)
            weights += struct.pack("<4f", 1.0, 0.0, 0.0, 0.0)
    inverse_bind = b""
    for x, y, z in world:
        # Column-major 4x4: the inverse of a pure translation.
        inverse_bind += struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1)

    chunks = [positions, joints, weights, inverse_bind]
    offsets = []
    buffer = b""
    for chunk in chunks:
        offsets.append(len(buffer))
        buffer += chunk

    vertex_count = 3 * count
    corners = [(as_float32(x + dx), as_float32(y + dy), as_float32(z + dz)) for x, y, z in world
               for dx, dy, dz in ((0.0, 0.0, 0.0), (0.01, 0.0, 0.0), (0.0, 0.01, 0.0))]
    minimum = [min(p[k] for p in corners) for k in range(3)]
    maximum = [max(p[k] for p in corners) for k in range(3)]

    nodes = []
    for name, parent, offset in BONES:
        node = {"name": name}
        if any(offset):
            node["translation"] = list(to_file(offset, 100.0))
        children = [i for i, (_, p, _) in enumerate(BONES) if p == name]
        if children:
            node["children"] = children
        nodes.append(node)
    mesh_node = len(nodes)
    nodes.append({"name": "mannequin_mesh", "mesh": 0, "skin": 0})

    document = {
        "asset": {"version": "2.0", "generator": "kelvimo Examples/tools/make_mannequin.py"},
        "scene": 0,
        "scenes": [{"name": "mannequin", "nodes": [index["root"], mesh_node]}],
        "nodes": nodes,
        "skins": [{"name": "mannequin_skeleton", "skeleton": index["root"], "joints": list(range(count)), "inverseBindMatrices": 3}],
        "meshes": [{"name": "mannequin_mesh", "primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}, "mode": 4}]}],
        "buffers": [{"byteLength": len(buffer), "uri": "data:application/octet-stream;base64," + base64.b64encode(buffer).decode("ascii")}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": offsets[0], "byteLength": len(positions), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[1], "byteLength": len(joints), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[2], "byteLength": len(weights), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[3], "byteLength": len(inverse_bind)},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": vertex_count, "type": "VEC3", "min": minimum, "max": maximum},
            {"bufferView": 1, "componentType": 5123, "count": vertex_count, "type": "VEC4"},
            {"bufferView": 2, "componentType": 5126, "count": vertex_count, "type": "VEC4"},
            {"bufferView": 3, "componentType": 5126, "count": count, "type": "MAT4"},
        ],
    }
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=1)
        out.write("\n")


def write_bvh(path):
    children = {name: [c for c, p, _ in BONES if p == name] for name, _, _ in BONES}
    offsets = {name: to_file(offset, 1.0) for name, _, offset in BONES}
    lines = ["HIERARCHY"]
    channel_count = 0

    def emit(name, depth, is_root):
        nonlocal channel_count
        pad = "\t" * depth
        lines.append(f"{pad}{'ROOT' if is_root else 'JOINT'} {name}")
        lines.append(pad + "{")
        x, y, z = offsets[name]
        lines.append(f"{pad}\tOFFSET {x:.2f} {y:.2f} {z:.2f}")
        if is_root:
            lines.append(f"{pad}\tCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation")
            channel_count += 6
        else:
            lines.append(f"{pad}\tCHANNELS 3 Zrotation Xrotation Yrotation")
            channel_count += 3
        if children[name]:
            for child in children[name]:
                emit(child, depth + 1, False)
        else:
            lines.append(f"{pad}\tEnd Site")
            lines.append(pad + "\t{")
            lines.append(f"{pad}\t\tOFFSET 0.00 0.00 5.00")
            lines.append(pad + "\t}")
        lines.append(pad + "}")

    emit("root", 0, True)
    lines.append("MOTION")
    lines.append("Frames: 1")
    lines.append("Frame Time: 0.033333")
    lines.append(" ".join(["0.00"] * channel_count))
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_gltf(os.path.join(EXAMPLES, "mannequin.gltf"))
    write_bvh(os.path.join(EXAMPLES, "mannequin.bvh"))
