#version 100
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_lightmap;
uniform sampler2D u_lut;
varying vec4 v_color;
varying vec2 v_uv;
varying vec2 v_lightuv;
varying vec2 v_lutuv;

// The one place where art retunes how light and environment combine.
vec4 Combine(vec4 base, vec3 light, vec4 env)
{
    // env: rgb ambient, a light-map factor; row 0 (white, factor 0) leaves base unchanged.
    return vec4(base.rgb * (env.rgb + light * env.a), base.a);
}

void main()
{
    vec4 base = texture2D(u_texture, v_uv) * v_color;
    vec3 light = texture2D(u_lightmap, v_lightuv).rgb;
    vec4 env = texture2D(u_lut, v_lutuv);
    gl_FragColor = Combine(base, light, env);
}
