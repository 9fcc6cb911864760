import mark from "../assets/mirevast-mark-192.png";

export function ProductMark({ size = 32 }: { size?: number }) {
  return <img className="mv-product-mark" src={mark} width={size} height={size} alt="Mirevast" />;
}
