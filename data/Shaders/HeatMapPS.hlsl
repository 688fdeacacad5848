#version 110
// (The version line stays first: Qt's shader class puts its own definitions right after it.)
// Heat map, resolve pass: the summed intensity of the points (red channel) picks a colour on
// a fixed ramp from blue (low) through cyan, green and yellow to red (high); the summed
// coverage (alpha) decides how much of the scene below shows through.

uniform sampler2D intensitySampler;

varying vec2 intensityCoord;

void main()
{
    vec4 sum = texture2D(intensitySampler, intensityCoord);
    float intensity = clamp(sum.r, 0.0, 1.0);
    float coverage = clamp(sum.a, 0.0, 1.0);
    vec3 colour = vec3(clamp(4.0 * intensity - 2.0, 0.0, 1.0),
        clamp(2.0 - abs(4.0 * intensity - 2.0), 0.0, 1.0),
        clamp(2.0 - 4.0 * intensity, 0.0, 1.0));
    gl_FragColor = vec4(colour, coverage);
}
