#version 110
// (The version line stays first: Qt's shader class puts its own definitions right after it.)
// Heat map, resolve pass: a full-screen quad given in clip coordinates, with the texture
// coordinates of the accumulated intensity image on unit 0.

varying vec2 intensityCoord;

void main()
{
    intensityCoord = gl_MultiTexCoord0.st;
    gl_Position = gl_Vertex;
}
