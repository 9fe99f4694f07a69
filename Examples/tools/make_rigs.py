#!/usr/bin/env python3
"""Writes two example characters shaped like the rigs people drive, for the headless editor's examples
and the tests, beside the T-posed mannequin that make_mannequin.py writes:

  ue5_mannequin.gltf      like the engine's UE5 mannequin as it imports: its bone names (root, pelvis,
                          spine_01..spine_05, neck_01, neck_02, head, clavicle/upperarm/lowerarm/hand
                          and the middle finger on each side, thigh/calf/foot/ball, twist and IK
                          bones), an A-pose (upper arms 45 degrees below level, elbows a little bent,
                          the spine curved), bone-aligned local axes (each bone's X along the bone, the
                          right side's pointing back up it, so no local rotation is the identity), and
                          facing +Y in component space, as an FBX import with the default settings
                          leaves a character (its left at +X), sized in centimetres like the mannequin;
  mixamo_character.gltf   like a Mixamo character: "mixamorig:" names, the hips the root bone, a T-pose
                          facing +X, each bone's Y along the bone (Blender's way), a little smaller.

Both are glTF 2.0 (metres, Y up) with one embedded buffer: the bones as nodes with their local
translation and rotation, a skin over them and a small mesh skinned to every bone (a triangle per
bone), so importers see bones. The bones are laid out here in the engine's frame (X forward, Y right,
Z up, centimetres); an engine point (X, Y, Z) is the file's (-Y, Z, X) / 100 and an engine rotation
(x, y, z, w) the file's (y, -z, -x, w), the one flip that the change of handedness needs.

Run it again after changing a rig: python3 Examples/tools/make_rigs.py
"""

import base64
import json
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.dirname(HERE)


# Quaternions (x, y, z, w); a * b applies b first, then a, as the engine's FQuat does.
def q_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def q_conj(q):
    return (-q[0], -q[1], -q[2], q[3])


def q_axis_angle(axis, degrees):
    length = math.sqrt(sum(c * c for c in axis))
    half = math.radians(degrees) / 2.0
    s = math.sin(half) / length
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(half))


def q_rotate(q, v):
    p = q_mul(q_mul(q, (v[0], v[1], v[2], 0.0)), q_conj(q))
    return (p[0], p[1], p[2])


def q_from_axes(x, y, z):
    """The rotation whose columns are the unit axes x, y, z (a right-handed orthonormal frame)."""
    m00, m10, m20 = x
    m01, m11, m21 = y
    m02, m12, m22 = z
    trace = m00 + m11 + m22
    if trace > 0.0:
        s = math.sqrt(trace + 1.0) * 2.0
        q = ((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s)
    elif m00 > m11 and m00 > m22:
        s = math.sqrt(1.0 + m00 - m11 - m22) * 2.0
        q = (0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s)
    elif m11 > m22:
        s = math.sqrt(1.0 + m11 - m00 - m22) * 2.0
        q = ((m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s)
    else:
        s = math.sqrt(1.0 + m22 - m00 - m11) * 2.0
        q = ((m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s)
    return q if q[3] >= 0.0 else tuple(-c for c in q)


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def scale(v, s):
    return tuple(x * s for x in v)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(v):
    length = math.sqrt(dot(v, v))
    return scale(v, 1.0 / length)


def aligned(along, hint, along_axis):
    """The orientation whose axis along_axis ("x", "-x", "y") points along `along`, with the next
    axis as near `hint` as it can be."""
    a = unit(along)
    # A hint along the bone gives no second axis; then up, or across.
    for candidate in (hint, (0.0, 0.0, 1.0), (0.0, 1.0, 0.0)):
        h = sub(candidate, scale(a, dot(candidate, a)))
        if dot(h, h) > 1e-6:
            break
    h = unit(h)
    if along_axis == "x":
        return q_from_axes(a, h, cross(a, h))
    if along_axis == "-x":
        x = scale(a, -1.0)
        return q_from_axes(x, h, cross(x, h))
    # Y along the bone, Z towards the hint, X across.
    return q_from_axes(cross(a, h), a, h)


class Rig:
    """Bones in the engine's frame: name, parent, component-space place (cm) and orientation."""

    def __init__(self):
        self.bones = []
        self.index = {}

    def add(self, name, parent, place):
        self.index[name] = len(self.bones)
        self.bones.append({"name": name, "parent": parent, "place": tuple(float(c) for c in place), "rotation": None})

    def place(self, name):
        return self.bones[self.index[name]]["place"]

    def children(self, name):
        return [b["name"] for b in self.bones if b["parent"] == name]

    def orient(self, name, rotation):
        self.bones[self.index[name]]["rotation"] = rotation

    def turned(self, degrees):
        """The rig turned about +Z (positive turns +X towards +Y)."""
        turn = q_axis_angle((0.0, 0.0, 1.0), degrees)
        result = Rig()
        for bone in self.bones:
            result.add(bone["name"], bone["parent"], q_rotate(turn, bone["place"]))
            result.orient(bone["name"], q_mul(turn, bone["rotation"]))
        return result

    def local(self, bone):
        """The bone's local translation and rotation, relative to its parent."""
        if bone["parent"] is None:
            return bone["place"], bone["rotation"]
        parent = self.bones[self.index[bone["parent"]]]
        inverse = q_conj(parent["rotation"])
        return q_rotate(inverse, sub(bone["place"], parent["place"])), q_mul(inverse, bone["rotation"])


def ue5_mannequin():
    rig = Rig()
    rig.add("root", None, (0, 0, 0))
    rig.add("pelvis", "root", (0.0, 0.0, 97.0))
    # A spine that curves, as a modelled one does: back at the waist, forward at the chest.
    spine = [(-1.5, 0.0, 106.0), (-2.5, 0.0, 116.0), (-2.0, 0.0, 127.0), (-0.5, 0.0, 137.5), (1.5, 0.0, 147.0)]
    parent = "pelvis"
    for number, place in enumerate(spine, start=1):
        rig.add(f"spine_0{number}", parent, place)
        parent = f"spine_0{number}"
    rig.add("neck_01", "spine_05", (3.0, 0.0, 155.0))
    rig.add("neck_02", "neck_01", (4.0, 0.0, 160.0))
    rig.add("head", "neck_02", (4.5, 0.0, 166.0))
    for side, sign in (("l", -1.0), ("r", 1.0)):
        def at(x, y, z):
            return (x, sign * y, z)
        rig.add(f"clavicle_{side}", "spine_05", at(3.0, 3.0, 143.0))
        rig.add(f"upperarm_{side}", f"clavicle_{side}", at(-0.5, 17.0, 141.5))
        # 45 degrees below level, the elbow a little bent forward, the hand in line with the forearm.
        upper = unit(at(0.0, math.cos(math.radians(45.0)), -math.sin(math.radians(45.0))))
        elbow = add(rig.place(f"upperarm_{side}"), scale(upper, 28.0))
        forearm = unit(add(upper, (0.12, 0.0, 0.0)))
        wrist = add(elbow, scale(forearm, 26.0))
        rig.add(f"lowerarm_{side}", f"upperarm_{side}", elbow)
        rig.add(f"hand_{side}", f"lowerarm_{side}", wrist)
        rig.add(f"middle_metacarpal_{side}", f"hand_{side}", add(wrist, scale(forearm, 3.5)))
        rig.add(f"middle_01_{side}", f"middle_metacarpal_{side}", add(wrist, scale(forearm, 9.0)))
        rig.add(f"middle_02_{side}", f"middle_01_{side}", add(wrist, scale(forearm, 13.0)))
        rig.add(f"upperarm_twist_01_{side}", f"upperarm_{side}", add(rig.place(f"upperarm_{side}"), scale(upper, 14.0)))
        rig.add(f"lowerarm_twist_01_{side}", f"lowerarm_{side}", add(elbow, scale(forearm, 13.0)))
        # Legs a little apart, knees a little forward, feet flat.
        rig.add(f"thigh_{side}", "pelvis", at(0.5, 9.5, 92.0))
        knee = add(rig.place(f"thigh_{side}"), scale(unit(at(1.5, 2.5, -44.0)), 45.0))
        ankle = add(knee, scale(unit(at(-2.5, 0.5, -42.0)), 43.0))
        rig.add(f"calf_{side}", f"thigh_{side}", knee)
        rig.add(f"foot_{side}", f"calf_{side}", ankle)
        rig.add(f"ball_{side}", f"foot_{side}", add(ankle, at(13.0, 1.0, -6.5)))
        rig.add(f"thigh_twist_01_{side}", f"thigh_{side}", add(rig.place(f"thigh_{side}"), scale(sub(knee, rig.place(f"thigh_{side}")), 0.5)))
        rig.add(f"calf_twist_01_{side}", f"calf_{side}", add(knee, scale(sub(ankle, knee), 0.5)))
    rig.add("ik_foot_root", "root", (0, 0, 0))
    rig.add("ik_hand_root", "root", (0, 0, 0))
    for side in ("l", "r"):
        rig.add(f"ik_foot_{side}", "ik_foot_root", rig.place(f"foot_{side}"))
    rig.add("ik_hand_gun", "ik_hand_root", rig.place("hand_r"))
    for side in ("l", "r"):
        rig.add(f"ik_hand_{side}", "ik_hand_gun", rig.place(f"hand_{side}"))

    # Bone-aligned axes: X along the bone towards its child (the right side's pointing back, as the
    # mannequin mirrors its left), the next axis about forward, or up for the arms; a bone with no child
    # down its length (twist, finger tips) takes its parent's, rolled, as rigs do; the root and the
    # IK bones face the way the character does.
    along = {"pelvis": "spine_01", "spine_05": "neck_01", "neck_02": "head"}
    for bone in rig.bones:
        name = bone["name"]
        if name == "root" or name.startswith("ik_"):
            continue
        child = along.get(name)
        if child is None:
            chain = [c for c in rig.children(name) if "twist" not in c]
            child = chain[0] if chain else None
        axis = "-x" if name.endswith("_r") else "x"
        arm = any(part in name for part in ("clavicle", "upperarm", "lowerarm", "hand", "middle"))
        hint = (0.0, 0.0, 1.0) if arm else (1.0, 0.0, 0.0)
        if child is not None:
            # Each bone rolled about its length a little differently, as a rig's bones are: a hand
            # in line with its forearm still has its own roll.
            roll = q_axis_angle((1.0, 0.0, 0.0), 4.0 * (rig.index[name] % 9 + 1))
            rig.orient(name, q_mul(aligned(sub(rig.place(child), bone["place"]), hint, axis), roll))
    rig.orient("head", q_mul(rig.bones[rig.index["neck_02"]]["rotation"], q_axis_angle((0.0, 1.0, 0.0), -8.0)))
    for bone in rig.bones:
        if bone["rotation"] is None and bone["parent"] is not None and not bone["name"].startswith("ik_"):
            parent = rig.bones[rig.index[bone["parent"]]]
            bone["rotation"] = q_mul(parent["rotation"], q_axis_angle((1.0, 0.0, 0.0), 15.0))
    # The root faces the way the character does (after the turn below); the IK roots lie down, and
    # each IK bone takes the orientation of the bone it follows, the gun's rolled.
    rig.orient("root", (0.0, 0.0, 0.0, 1.0))
    for root in ("ik_foot_root", "ik_hand_root"):
        rig.orient(root, q_axis_angle((1.0, 0.0, 0.0), 90.0))
    for side in ("l", "r"):
        rig.orient(f"ik_foot_{side}", rig.bones[rig.index[f"foot_{side}"]]["rotation"])
        rig.orient(f"ik_hand_{side}", rig.bones[rig.index[f"hand_{side}"]]["rotation"])
    rig.orient("ik_hand_gun", q_mul(rig.bones[rig.index["hand_r"]]["rotation"], q_axis_angle((1.0, 0.0, 0.0), 30.0)))
    # Built facing +X; turned a quarter to face +Y, as the FBX import leaves the mannequin, which
    # turns the root too.
    return rig.turned(90.0)


def mixamo_character():
    rig = Rig()
    prefix = "mixamorig:"

    def add(name, parent, place):
        rig.add(prefix + name, None if parent is None else prefix + parent, place)

    add("Hips", None, (0.0, 0.0, 98.0))
    add("Spine", "Hips", (0.0, 0.0, 108.0))
    add("Spine1", "Spine", (0.0, 0.0, 120.0))
    add("Spine2", "Spine1", (0.0, 0.0, 133.0))
    add("Neck", "Spine2", (0.0, 0.0, 148.0))
    add("Head", "Neck", (0.0, 0.0, 157.0))
    add("HeadTop_End", "Head", (0.0, 0.0, 175.0))
    for side, sign in (("Left", -1.0), ("Right", 1.0)):
        def at(x, y, z):
            return (x, sign * y, z)
        add(f"{side}Shoulder", "Spine2", at(0.0, 6.0, 143.0))
        add(f"{side}Arm", f"{side}Shoulder", at(0.0, 17.0, 143.0))
        add(f"{side}ForeArm", f"{side}Arm", at(0.0, 43.0, 143.0))
        add(f"{side}Hand", f"{side}ForeArm", at(0.0, 67.0, 143.0))
        add(f"{side}HandMiddle1", f"{side}Hand", at(0.0, 76.0, 143.0))
        add(f"{side}HandMiddle2", f"{side}HandMiddle1", at(0.0, 80.0, 143.0))
        add(f"{side}HandMiddle3", f"{side}HandMiddle2", at(0.0, 83.0, 143.0))
        add(f"{side}HandThumb1", f"{side}Hand", at(3.0, 69.0, 141.0))
        add(f"{side}HandThumb2", f"{side}HandThumb1", at(5.5, 72.0, 140.5))
        add(f"{side}UpLeg", "Hips", at(0.0, 9.0, 93.0))
        add(f"{side}Leg", f"{side}UpLeg", at(0.0, 9.0, 51.0))
        add(f"{side}Foot", f"{side}Leg", at(0.0, 9.0, 8.0))
        add(f"{side}ToeBase", f"{side}Foot", at(11.0, 9.0, 1.5))
        add(f"{side}Toe_End", f"{side}ToeBase", at(18.0, 9.0, 1.5))

    # Blender's bone axes: Y along the bone, Z forward (up for the arms and hands).
    along = {"mixamorig:Hips": "mixamorig:Spine", "mixamorig:Spine2": "mixamorig:Neck"}
    for bone in rig.bones:
        name = bone["name"]
        child = along.get(name)
        if child is None:
            chain = [c for c in rig.children(name) if "Thumb" not in c]
            child = chain[0] if chain else None
        arm = any(part in name for part in ("Shoulder", "Arm", "Hand"))
        hint = (0.0, 0.0, 1.0) if arm else (1.0, 0.0, 0.0)
        if child is not None:
            bone["rotation"] = aligned(sub(rig.place(child), bone["place"]), hint, "y")
        else:
            parent = rig.bones[rig.index[bone["parent"]]]
            bone["rotation"] = q_mul(parent["rotation"], q_axis_angle((0.0, 1.0, 0.0), 10.0))
    return rig


def to_file_point(point):
    x, y, z = point
    return (-y / 100.0 + 0.0, z / 100.0 + 0.0, x / 100.0 + 0.0)


def to_file_rotation(q):
    x, y, z, w = q
    return (y + 0.0, -z + 0.0, -x + 0.0, w)


def as_float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def matrix_columns(rotation, translation):
    """The column-major 4x4 of a rigid transform."""
    x, y, z, w = rotation
    m = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    return [m[0][0], m[1][0], m[2][0], 0.0, m[0][1], m[1][1], m[2][1], 0.0, m[0][2], m[1][2], m[2][2], 0.0,
            translation[0], translation[1], translation[2], 1.0]


def write_gltf(rig, path, name):
    count = len(rig.bones)
    # Every local rotation of a rig with bone-aligned axes differs from the identity; check it.
    world_points = [to_file_point(b["place"]) for b in rig.bones]
    world_rotations = [to_file_rotation(b["rotation"]) for b in rig.bones]

    positions = b""
    joints = b""
    weights = b""
    corners = []
    for i, (x, y, z) in enumerate(world_points):
        for dx, dy, dz in ((0.0, 0.0, 0.0), (0.01, 0.0, 0.0), (0.0, 0.01, 0.0)):
            positions += struct.pack("<3f", x + dx, y + dy, z + dz)
            corners.append((as_float32(x + dx), as_float32(y + dy), as_float32(z + dz)))
            joints += struct.pack("<4H", i, 0, 0, 0)
            weights += struct.pack("<4f", 1.0, 0.0, 0.0, 0.0)
    inverse_bind = b""
    for rotation, point in zip(world_rotations, world_points):
        inverse = q_conj(rotation)
        back = q_rotate(inverse, scale(point, -1.0))
        inverse_bind += struct.pack("<16f", *matrix_columns(inverse, back))

    chunks = [positions, joints, weights, inverse_bind]
    offsets = []
    buffer = b""
    for chunk in chunks:
        offsets.append(len(buffer))
        buffer += chunk

    nodes = []
    for bone in rig.bones:
        translation, rotation = rig.local(bone)
        node = {"name": bone["name"]}
        file_translation = to_file_point(translation)
        if any(abs(c) > 0.0 for c in file_translation):
            node["translation"] = [round(c, 9) for c in file_translation]
        node["rotation"] = [round(c, 9) for c in to_file_rotation(rotation)]
        children = [i for i, b in enumerate(rig.bones) if b["parent"] == bone["name"]]
        if children:
            node["children"] = children
        nodes.append(node)
    roots = [i for i, b in enumerate(rig.bones) if b["parent"] is None]
    mesh_node = len(nodes)
    nodes.append({"name": name + "_mesh", "mesh": 0, "skin": 0})

    document = {
        "asset": {"version": "2.0", "generator": "kelvimo Examples/tools/make_rigs.py"},
        "scene": 0,
        "scenes": [{"name": name, "nodes": roots + [mesh_node]}],
        "nodes": nodes,
        "skins": [{"name": name + "_skeleton", "skeleton": roots[0], "joints": list(range(count)), "inverseBindMatrices": 3}],
        "meshes": [{"name": name + "_mesh", "primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}, "mode": 4}]}],
        "buffers": [{"byteLength": len(buffer), "uri": "data:application/octet-stream;base64," + base64.b64encode(buffer).decode("ascii")}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": offsets[0], "byteLength": len(positions), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[1], "byteLength": len(joints), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[2], "byteLength": len(weights), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[3], "byteLength": len(inverse_bind)},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 3 * count, "type": "VEC3",
             "min": [min(p[k] for p in corners) for k in range(3)], "max": [max(p[k] for p in corners) for k in range(3)]},
            {"bufferView": 1, "componentType": 5123, "count": 3 * count, "type": "VEC4"},
            {"bufferView": 2, "componentType": 5126, "count": 3 * count, "type": "VEC4"},
            {"bufferView": 3, "componentType": 5126, "count": count, "type": "MAT4"},
        ],
    }
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=1)
        out.write("\n")


def check_rig(rig, bone_aligned):
    for bone in rig.bones:
        if bone["rotation"] is None:
            raise SystemExit(f"{bone['name']} has no orientation")
        _, rotation = rig.local(bone)
        if bone_aligned and abs(abs(rotation[3]) - 1.0) < 1e-9:
            raise SystemExit(f"{bone['name']}'s local rotation is the identity")


if __name__ == "__main__":
    mannequin = ue5_mannequin()
    check_rig(mannequin, True)
    write_gltf(mannequin, os.path.join(EXAMPLES, "ue5_mannequin.gltf"), "ue5_mannequin")
    mixamo = mixamo_character()
    check_rig(mixamo, False)
    write_gltf(mixamo, os.path.join(EXAMPLES, "mixamo_character.gltf"), "mixamo_character")
