// Turns a finished frame into the video's own pixels on the graphics card: the 3D picture with
// the overlay over it, converted to limited-range BT.709 4:2:0 (I420) in one shader pass, so that
// only 1.5 bytes a pixel are read back and sent instead of 4. The pass draws into a target a
// quarter as wide as the frame and 1.5 times as tall whose bytes, read back, are the Y plane, then
// the U and the V plane, each top row first.
import {
  GLSL3,
  Mesh,
  NearestFilter,
  OrthographicCamera,
  PlaneGeometry,
  ShaderMaterial,
  WebGLRenderTarget,
  type Texture,
  type WebGLRenderer,
} from "three";

const vertexShader = /* glsl */ `
void main() {
  gl_Position = vec4(position.xy, 0.0, 1.0);
}`;

// Both sources hold their top row last, as the graphics card keeps pictures; each output texel
// packs four consecutive bytes of the planes.
const fragmentShader = /* glsl */ `
precision highp float;
precision highp int;
uniform sampler2D picture;
uniform sampler2D overlay;
uniform int width;
uniform int height;
layout(location = 0) out highp vec4 planeBytes;

vec3 pixel(int x, int y) {
  ivec2 at = ivec2(x, height - 1 - y);
  vec3 under = texelFetch(picture, at, 0).rgb;
  vec4 over = texelFetch(overlay, at, 0);
  return mix(under, over.rgb, over.a);
}

float luma(vec3 c) {
  return (16.0 + 219.0 * dot(c, vec3(0.2126, 0.7152, 0.0722))) / 255.0;
}

float chroma(int b, bool red) {
  int half_ = width / 2;
  int x = 2 * (b % half_);
  int y = 2 * (b / half_);
  vec3 c = 0.25 * (pixel(x, y) + pixel(x + 1, y) + pixel(x, y + 1) + pixel(x + 1, y + 1));
  float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
  float d = red ? (c.r - l) / 1.5748 : (c.b - l) / 1.8556;
  return (128.0 + 224.0 * d) / 255.0;
}

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 bytes;
  if (p.y < height) {
    for (int c = 0; c < 4; c++) bytes[c] = luma(pixel(4 * p.x + c, p.y));
  } else {
    int quarter = height / 4;
    bool red = p.y >= height + quarter;
    int row = p.y - height - (red ? quarter : 0);
    for (int c = 0; c < 4; c++) bytes[c] = chroma(row * width + 4 * p.x + c, red);
  }
  planeBytes = bytes;
}`;

export class I420Pass {
  private readonly target: WebGLRenderTarget;
  private readonly sources: { picture: { value: Texture | null }; overlay: { value: Texture | null } } = {
    picture: { value: null },
    overlay: { value: null },
  };
  private readonly material: ShaderMaterial;
  private readonly quad: Mesh<PlaneGeometry, ShaderMaterial>;
  private readonly camera = new OrthographicCamera(-1, 1, 1, -1, 0, 1);

  // `width` a multiple of 8 and `height` of 4, so that every plane's rows fill whole texels.
  constructor(
    private readonly renderer: WebGLRenderer,
    private readonly width: number,
    private readonly height: number,
  ) {
    if (width % 8 !== 0 || height % 4 !== 0) throw new Error("A video frame must be a multiple of 8 pixels wide and 4 high.");
    this.target = new WebGLRenderTarget(width / 4, (height * 3) / 2, {
      depthBuffer: false,
      minFilter: NearestFilter,
      magFilter: NearestFilter,
      generateMipmaps: false,
    });
    this.material = new ShaderMaterial({
      glslVersion: GLSL3,
      uniforms: { ...this.sources, width: { value: width }, height: { value: height } },
      vertexShader,
      fragmentShader,
      depthTest: false,
      depthWrite: false,
    });
    this.quad = new Mesh(new PlaneGeometry(2, 2), this.material);
    this.quad.frustumCulled = false;
  }

  // The frame's I420 bytes: Y, then U, then V.
  async convert(picture: Texture, overlay: Texture): Promise<Uint8Array> {
    this.sources.picture.value = picture;
    this.sources.overlay.value = overlay;
    const before = this.renderer.getRenderTarget();
    this.renderer.setRenderTarget(this.target);
    this.renderer.render(this.quad, this.camera);
    this.renderer.setRenderTarget(before);
    const bytes = new Uint8Array(this.width * this.height * 1.5);
    await this.renderer.readRenderTargetPixelsAsync(this.target, 0, 0, this.width / 4, (this.height * 3) / 2, bytes);
    return bytes;
  }

  dispose(): void {
    this.target.dispose();
    this.material.dispose();
    this.quad.geometry.dispose();
  }
}
