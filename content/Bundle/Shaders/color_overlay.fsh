#version 100
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_overlay;
varying vec4 v_color;
varying vec2 v_uv;
varying vec2 v_overlayuv;
void main()
{
    gl_FragColor = texture2D(u_texture, v_uv) * v_color * texture2D(u_overlay, v_overlayuv);
}
