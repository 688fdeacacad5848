#version 110
// (The version line stays first: Qt's shader class puts its own definitions right after it.)
// Heat map, resolve pass: the summed intensity of the points (red channel) picks a colour
// from the ramp image, read from its bottom (0) to its top (1); the summed coverage (alpha)
// decides how much of the scene below shows through.

uniform sampler2D intensitySampler;
uniform sampler2D heatMapSampler;

varying vec2 intensityCoord;

void main()
{
    vec4 sum = texture2D(intensitySampler, intensityCoord);
    float intensity = clamp(sum.r, 0.0, 1.0);
    float coverage = clamp(sum.a, 0.0, 1.0);
    vec4 ramp = texture2D(heatMapSampler, vec2(0.5, intensity));
    gl_FragColor = vec4(ramp.rgb, ramp.a * coverage);
}
