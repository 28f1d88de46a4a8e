#version 100
attribute vec3 a_position;
attribute vec4 a_color;
attribute vec2 a_texcoord;
// Bytes, not normalised: x the offset slot, z 1 on solid tiles, w the environment number.
attribute vec4 a_color2;
uniform mat4 u_mvp;
uniform mat4 u_model;
uniform mat4 u_overlayGen;
uniform vec4 u_offsets[8];
varying vec4 v_color;
varying vec2 v_uv;
varying vec2 v_lightuv;
varying vec2 v_lutuv;
void main()
{
    int slot = int(clamp(a_color2.x, 0.0, 7.0));
    vec2 p = a_position.xy + u_offsets[slot].xy;
    gl_Position = u_mvp * vec4(p, a_position.z, 1.0);
    vec2 w = (u_model * vec4(p, 0.0, 1.0)).xy;
    v_lightuv = (u_overlayGen * vec4(w, 0.0, 1.0)).xy;
    v_lutuv = vec2((clamp(a_position.z / 300.0, 0.0, 1.0) * 255.0 + 0.5) / 256.0, (a_color2.w + 0.5) / 64.0);
    v_color = a_color;
    v_uv = a_texcoord;
}
