#version 100
attribute vec3 a_position;
attribute vec4 a_color;
attribute vec2 a_texcoord;
uniform mat4 u_mvp;
uniform mat4 u_model;
uniform mat4 u_overlayGen;
varying vec4 v_color;
varying vec2 v_uv;
varying vec2 v_overlayuv;
void main()
{
    v_color = a_color;
    v_uv = a_texcoord;
    vec2 w = (u_model * vec4(a_position.xy, 0.0, 1.0)).xy;
    v_overlayuv = (u_overlayGen * vec4(w, 0.0, 1.0)).xy;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
