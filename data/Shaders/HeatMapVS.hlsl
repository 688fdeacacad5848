#version 110
// (The version line stays first: Qt's shader class puts its own definitions right after it.)
// Heat map, resolve pass: a quad over the view in the 2D projection of the background
// rectangle, with the texture coordinates of the accumulated intensity image.

attribute vec2 vertex;
attribute vec2 texcoord0;

varying vec2 intensityCoord;

void main()
{
    intensityCoord = texcoord0;
    gl_Position = gl_ModelViewProjectionMatrix * vec4(vertex, 0.0, 1.0);
}
