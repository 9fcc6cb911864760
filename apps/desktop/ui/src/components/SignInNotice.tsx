import { useNavigate } from "react-router";
import { settingsPath } from "../navigation/pageDefinitions";
import { Button } from "./Button";

interface Props {
  title: string;
  body: string;
  signIn: string;
}

// Signed out, a page whose records live in the cloud account says so and leads to the sign-in.
export function SignInNotice({ title, body, signIn }: Props) {
  const navigate = useNavigate();
  return (
    <div className="mv-sign-in-notice">
      <p className="mv-sign-in-notice__title">{title}</p>
      <p>{body}</p>
      <Button variant="primary" onClick={() => void navigate(settingsPath, { state: { category: "cloud" } })}>
        {signIn}
      </Button>
    </div>
  );
}
