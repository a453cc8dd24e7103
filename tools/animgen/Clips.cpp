/*
 * Describes the figure's animations as short lists of poses. Each function fills one Clip through
 * Clip::Keys, which spreads a track's values evenly over the duration, so the number of values in
 * a list sets their timing. Tracks meant to cycle pass true and get their first value again at the
 * end; the others stop on their last value. CharacterClips gathers the results in a fixed order.
 */
#include "Clips.h"

namespace {

using V = glm::vec3;
constexpr auto R = Track::Rotation;
constexpr auto T = Track::Translation;
// Equals the rest offset of Hips in ClipWriter's joint table. A translation key replaces the
// node's offset instead of adding to it, so hip tracks are written relative to this; change both
// together.
const V kHips{0.0f, 0.42f, 0.0f};

// Arm angles: the left arm (+x) rises sideways with +z, the right one with -z; a limb swings
// forward with -x.
Clip Idle() {
    Clip c{"Idle", {}, {}};
    // Two values and the closing one make keys at 0, 1 and 2 s: lean in, then back.
    c.Keys("Spine", R, 2.0f, {V(0), V(3, 0, 0)}, true);
    c.Keys("ArmL", R, 2.0f, {V(0, 0, 6), V(0, 0, 9)}, true);
    c.Keys("ArmR", R, 2.0f, {V(0, 0, -6), V(0, 0, -9)}, true);
    c.Keys("Head", R, 2.0f, {V(0), V(-3, 4, 0)}, true);
    return c;
}

// A stride of 0.6 s; the root goes 1.8 forward a stride, so a rival that uses it moves
// 3 units a second at speed 1.
Clip Running() {
    Clip c{"Running", {}, {}};
    const float d = 0.6f;
    // Keys fall at 0, 0.3 and 0.6 s. The legs mirror each other, and each arm swings against the
    // leg on its own side: LegL starts forward at -40 while ArmL starts back at 45.
    c.Keys("LegL", R, d, {V(-40, 0, 0), V(40, 0, 0)}, true);
    c.Keys("LegR", R, d, {V(40, 0, 0), V(-40, 0, 0)}, true);
    c.Keys("ArmL", R, d, {V(45, 0, 8), V(-45, 0, 8)}, true);
    c.Keys("ArmR", R, d, {V(-45, 0, -8), V(45, 0, -8)}, true);
    c.Keys("Spine", R, d, {V(12, 4, 0), V(12, -4, 0)}, true);
    // Four values and the closing one lie 0.15 s apart, so the hips rise twice a stride, at 0.15
    // and 0.45 s, once for each step.
    c.Keys("Hips", T, d, {kHips, kHips + V(0, 0.04f, 0), kHips, kHips + V(0, 0.04f, 0)}, true);
    // Not looped: a closing key would pull the root back to 0 within the stride and cancel the
    // forward travel.
    c.Keys("Root", T, d, {V(0), V(0, 0, 1.8f)}, false);
    // The times match the two high points of the hips above, so a change of d means changing them
    // as well.
    c.events = {{0.15f, "FeetTouch", 1}, {0.45f, "FeetTouch", 2}};
    return c;
}

Clip Jump() {
    Clip c{"Jump", {}, {}};
    const float d = 0.6f;
    // Keys at 0, 0.2, 0.4 and 0.6 s take the hips from 0.42 down to 0.32, up to 0.50 and back. The
    // limb tracks also have four values, so crouch and leap line up with them.
    c.Keys("Hips", T, d, {kHips, kHips - V(0, 0.1f, 0), kHips + V(0, 0.08f, 0), kHips}, false);
    c.Keys("LegL", R, d, {V(0), V(-30, 0, 0), V(-70, 0, 0), V(-20, 0, 0)}, false);
    c.Keys("LegR", R, d, {V(0), V(-30, 0, 0), V(-70, 0, 0), V(-20, 0, 0)}, false);
    c.Keys("ArmL", R, d, {V(0, 0, 10), V(30, 0, 20), V(0, 0, 160), V(0, 0, 120)}, false);
    c.Keys("ArmR", R, d, {V(0, 0, -10), V(30, 0, -20), V(0, 0, -160), V(0, 0, -120)}, false);
    c.Keys("Spine", R, d, {V(0), V(20, 0, 0), V(-10, 0, 0), V(0)}, false);
    return c;
}

// The first of the queue waves the others on.
Clip IdleFirstGuy() {
    Clip c{"IdleFirstGuy", {}, {}};
    const float d = 1.2f;
    c.Keys("ArmR", R, d, {V(0, 0, -150), V(0, 0, -120)}, true);
    // One value gives a single key at time 0, a pose held for the clip; looping would add nothing
    // but a second equal key.
    c.Keys("ArmL", R, d, {V(0, 0, 8)}, false);
    c.Keys("Head", R, d, {V(0, 10, 0), V(0, -10, 0)}, true);
    c.Keys("Spine", R, d, {V(0, 0, 3), V(0, 0, -3)}, true);
    return c;
}

// As long as the rival's rise (1.85 s): hand over hand, knees up in turn.
Clip Climb() {
    Clip c{"Climb", {}, {}};
    const float d = 1.85f;
    // Five values over 1.85 s lie about 0.46 s apart. The arms swap between -170 and -110 in
    // opposite turns, then meet at -60 as the climb ends.
    c.Keys("ArmL", R, d, {V(-170, 0, 0), V(-110, 0, 0), V(-170, 0, 0), V(-110, 0, 0), V(-60, 0, 0)},
           false);
    c.Keys("ArmR", R, d, {V(-110, 0, 0), V(-170, 0, 0), V(-110, 0, 0), V(-170, 0, 0), V(-60, 0, 0)},
           false);
    // The knee on the side of the higher arm is up: LegL is at -70 when ArmL is at -170. Both legs
    // end straight.
    c.Keys("LegL", R, d, {V(-70, 0, 0), V(-10, 0, 0), V(-70, 0, 0), V(-10, 0, 0), V(0)}, false);
    c.Keys("LegR", R, d, {V(-10, 0, 0), V(-70, 0, 0), V(-10, 0, 0), V(-70, 0, 0), V(0)}, false);
    c.Keys("Spine", R, d, {V(-10, 0, 0), V(-5, 0, 0), V(-10, 0, 0), V(-5, 0, 0), V(0)}, false);
    return c;
}

// Four falls: backwards, face down, a spin onto the side, a slump to the knees.
Clip Death(int which) {
    Clip c{"Death" + std::to_string(which), {}, {}};
    const float d = 0.9f;
    switch (which) {
        case 1:
            c.Keys("Hips", R, d, {V(0), V(-30, 0, 0), V(-90, 0, 0)}, false);
            // The hips keep their height until 0.45 s while the body starts to tip, then drop from
            // 0.42 to 0.15 by 0.9 s. The final -90 about x lays the figure on its back; case 2
            // mirrors this with positive angles.
            c.Keys("Hips", T, d, {kHips, kHips, V(0, 0.15f, -0.2f)}, false);
            c.Keys("ArmL", R, d, {V(0), V(0, 0, 120), V(0, 0, 90)}, false);
            c.Keys("ArmR", R, d, {V(0), V(0, 0, -120), V(0, 0, -90)}, false);
            break;
        case 2:
            c.Keys("Hips", R, d, {V(0), V(30, 0, 0), V(90, 0, 0)}, false);
            c.Keys("Hips", T, d, {kHips, kHips, V(0, 0.15f, 0.2f)}, false);
            c.Keys("ArmL", R, d, {V(0), V(-90, 0, 20), V(-170, 0, 20)}, false);
            c.Keys("ArmR", R, d, {V(0), V(-90, 0, -20), V(-170, 0, -20)}, false);
            break;
        case 3:
            // Four keys 0.3 s apart: a full turn by 0.6 s, then a tilt of 90 about z. The hip
            // positions below also have four values, so the drop to 0.15 starts just as the tilt
            // does.
            c.Keys("Hips", R, d, {V(0), V(0, 180, 0), V(0, 360, 0), V(0, 360, 90)}, false);
            c.Keys("Hips", T, d, {kHips, kHips, kHips, V(0.2f, 0.15f, 0)}, false);
            // With three values the head's keys fall at 0, 0.45 and 0.9 s, between those of the
            // hips; tracks need not share key times.
            c.Keys("Head", R, d, {V(0), V(0, 0, 20), V(0, 0, 30)}, false);
            break;
        // Takes 4 and any other number; the clip's name still carries the number passed in.
        default:
            c.Keys("Hips", T, d, {kHips, kHips - V(0, 0.15f, 0), V(0, 0.12f, 0)}, false);
            c.Keys("LegL", R, d, {V(0), V(-60, 0, 0), V(-90, 0, 0)}, false);
            c.Keys("LegR", R, d, {V(0), V(-60, 0, 0), V(-90, 0, 0)}, false);
            c.Keys("Spine", R, d, {V(0), V(30, 0, 0), V(60, 0, 0)}, false);
            c.Keys("Head", R, d, {V(0), V(20, 0, 0), V(45, 0, 0)}, false);
            c.Keys("ArmL", R, d, {V(0), V(-20, 0, 0), V(-10, 0, 5)}, false);
            c.Keys("ArmR", R, d, {V(0), V(-20, 0, 0), V(-10, 0, -5)}, false);
            break;
    }
    return c;
}

// Four dances: waving arms, jumping jacks, a spin with arms out, pointing up and down.
Clip Dance(int which) {
    Clip c{"Dance" + std::to_string(which), {}, {}};
    switch (which) {
        case 1: {
            const float d = 1.0f;
            // Both arms stay raised but out of step: one is at 150 while the other is at 120, and
            // they swap halfway, at 0.5 s.
            c.Keys("ArmL", R, d, {V(0, 0, 150), V(0, 0, 120)}, true);
            c.Keys("ArmR", R, d, {V(0, 0, -120), V(0, 0, -150)}, true);
            c.Keys("Hips", R, d, {V(0, 20, 0), V(0, -20, 0)}, true);
            c.Keys("Head", R, d, {V(0, 0, 10), V(0, 0, -10)}, true);
            break;
        }
        case 2: {
            const float d = 0.8f;
            // Arms, legs and hips reach their second value together at 0.4 s: arms up, legs apart,
            // hips lifted from 0.42 to 0.54.
            c.Keys("ArmL", R, d, {V(0, 0, 10), V(0, 0, 170)}, true);
            c.Keys("ArmR", R, d, {V(0, 0, -10), V(0, 0, -170)}, true);
            c.Keys("LegL", R, d, {V(0), V(0, 0, 20)}, true);
            c.Keys("LegR", R, d, {V(0), V(0, 0, -20)}, true);
            c.Keys("Hips", T, d, {kHips, kHips + V(0, 0.12f, 0)}, true);
            break;
        }
        case 3: {
            const float d = 1.2f;
            // The steps of 120 carry the spin: 0 and 360 are the same orientation, so those two
            // keys alone would show no turn. As the last key already matches the first, the track
            // repeats smoothly without the loop flag.
            c.Keys("Hips", R, d, {V(0), V(0, 120, 0), V(0, 240, 0), V(0, 360, 0)}, false);
            c.Keys("ArmL", R, d, {V(0, 0, 90), V(0, 0, 100)}, true);
            c.Keys("ArmR", R, d, {V(0, 0, -90), V(0, 0, -100)}, true);
            c.Keys("Head", R, d, {V(-15, 0, 0)}, false);
            break;
        }
        default: {
            const float d = 1.0f;
            c.Keys("ArmR", R, d, {V(0, 0, -150), V(-40, 0, -30)}, true);
            c.Keys("ArmL", R, d, {V(0, 0, 15)}, false);
            // The hips sway 0.05 to either side of their rest place while the next track rolls
            // them by 8 degrees in the same rhythm; position and rotation of one joint are
            // separate tracks.
            c.Keys("Hips", T, d, {kHips + V(0.05f, 0, 0), kHips - V(0.05f, 0, 0)}, true);
            c.Keys("Hips", R, d, {V(0, 0, -8), V(0, 0, 8)}, true);
            c.Keys("LegL", R, d, {V(-20, 0, 0), V(0)}, true);
            break;
        }
    }
    return c;
}

}  // namespace

// Returns 13 clips: five single ones, then Death1 to Death4 and Dance1 to Dance4. The numbers
// start at 1 to match the switch cases.
std::vector<Clip> CharacterClips() {
    std::vector<Clip> clips = {Idle(), Running(), Jump(), IdleFirstGuy(), Climb()};
    for (int i = 1; i <= 4; ++i)
        clips.push_back(Death(i));
    for (int i = 1; i <= 4; ++i)
        clips.push_back(Dance(i));
    return clips;
}
